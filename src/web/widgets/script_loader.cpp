/*
 * Has the browser fetch a script and run it from the page's head.
 */
#include "web/widgets/script_loader.h"

namespace velmira::web {

void loadScript(gui::Window& window, const std::string& url)
{
    // The false makes the request synchronous, so the text is there when a later statement uses
    // it.
    window.call(gui::js(R"((function(){
var xhrObj = new XMLHttpRequest();
xhrObj.open('GET', '%1', false);
xhrObj.send('');
var script = document.createElement('script');
script.type = 'text/javascript';
script.id = 'jquery-ac';
script.text = xhrObj.responseText;
document.getElementsByTagName('head')[0].appendChild(script);
return null;
})();
)",
                        gui::JavaScript{url}));
}

} // namespace velmira::web
