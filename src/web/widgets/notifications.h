// Pop-up notifications, drawn by alertify. It shows a message as HTML, so pass it fixed texts only.
#pragma once

#include "gui/window.h"

namespace velmira::web {

struct LogKind {
    std::string_view name;
    std::string_view kindText; // what alertify is told
};

inline constexpr LogKind StandardLog{"StandardLog", "standard"};
inline constexpr LogKind SuccessLog{"SuccessLog", "success"};
inline constexpr LogKind ErrorLog{"ErrorLog", "error"};

/// Refers to the text.
constexpr LogKind CustomLog(std::string_view kindText)
{
    return {"CustomLog", kindText};
}

std::string textForm(const LogKind& kind, int precedence);

void alertifyLogWithKind(gui::Window& window, std::string_view message, const LogKind& kind,
                         int milliseconds);
void alertifySuccess(gui::Window& window, std::string_view message);
void alertifyLog(gui::Window& window, std::string_view message);
void alertifyError(gui::Window& window, std::string_view message);

/// For a page that does not load alertify itself.
void loadAlertify(gui::Window& window, const std::string& scriptPrefix);

} // namespace velmira::web
