// The browser's end of a window: runs the server's statements and reports the user's doings.
// The page loads jQuery before this script.
"use strict";

const gui = (() => {
  const elements = [];
  const watches = [];
  let socket;

  const evaluate = eval; // under another name it runs in the global scope

  function send(header, text = "") {
    if (socket.readyState === WebSocket.OPEN) socket.send(`${header}\n${text}`);
  }

  // Scripts change controls without an event, as when a completion is chosen. Looking at all of
  // them before each event means that the server always acts on what the page shows.
  function reportChanges() {
    for (const watch of watches) {
      const value = elements[watch.id][watch.property];
      if (value !== watch.reported) send(`event ${watch.id} ${watch.property}`, value);
      watch.reported = value;
    }
  }

  function runStatements(statements) {
    reportChanges();
    for (const statement of statements.split("\0")) {
      try {
        evaluate(statement);
      } catch (error) {
        console.error(error);
      }
    }
    // What the server writes is no news to it, unless it lands on what the user is typing.
    for (const watch of watches) {
      const element = elements[watch.id];
      if (element !== document.activeElement) watch.reported = element[watch.property];
    }
  }

  $(() => {
    elements[0] = document.body;
    socket = new WebSocket(`ws://${location.host}/window`);
    socket.onmessage = (message) => runStatements(message.data);
    socket.onclose = () => document.documentElement.classList.add("disconnected");
  });

  return {
    elements,

    create(id, tag) {
      elements[id] = document.createElement(tag);
    },

    listen(id, name) {
      $(elements[id]).on(name, () => {
        reportChanges();
        send(`event ${id} ${name}`);
      });
    },

    watch(id, property) {
      watches.push({ id, property, reported: elements[id][property] });
      $(elements[id]).on("input change keyup autocompleteclose", reportChanges);
    },

    answer(expression) {
      try {
        send("result", evaluate(expression));
      } catch (error) {
        send("error", error);
      }
    },
  };
})();
