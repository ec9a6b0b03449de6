// Sessions on the page: the game just played, offered as a file to save where
// the page says the program has ended; and a session file dropped on the page,
// replayed by a fresh run of the program (driftboxPage.start). Each run asks
// here, when it starts, whether it is to replay a file.
//
// The program calls in through driftboxSessions.
(function () {
  'use strict';

  // As the program's reader: anything larger is no session.
  const kLargest = 4 * 1024 * 1024;

  // A line over the picture while a run goes on...
  const status = document.createElement('p');
  status.id = 'session-status';
  status.className = 'note';
  status.hidden = true;
  document.getElementById('stage').appendChild(status);
  // ...and one where the page says the program has ended.
  const endPanel = document.getElementById('end');
  const result = document.createElement('p');
  result.id = 'session';
  result.hidden = true;
  endPanel.insertBefore(result, document.getElementById('again'));

  function show(element, ...content) {
    element.replaceChildren(...content);
    element.hidden = content.length === 0 || content[0] === '';
  }

  let pending = null;  // the dropped file's text, for the next run
  let offered = null;

  window.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (!file) return;
    if (file.size > kLargest) {
      show(status, 'This file cannot be replayed: too large to be a DRIFTBOX session');
      return;
    }
    file.text().then((text) => {
      pending = text;
      // Browsers let sound start only from a key or a click, and the page's
      // first one starts the program: the replay waits for it.
      if (driftboxPage.phase === 'waiting') {
        show(status, 'Click or press a key to replay ' + file.name);
      } else {
        driftboxPage.start();
      }
    }, (error) => show(status, 'This file cannot be read: ' + error.message));
  });

  // The file name says when the session began.
  function fileName(started) {
    const two = (n) => String(n).padStart(2, '0');
    return `driftbox-${started.getFullYear()}${two(started.getMonth() + 1)}${two(started.getDate())}` +
           `-${two(started.getHours())}${two(started.getMinutes())}${two(started.getSeconds())}.session`;
  }
  let runStarted = new Date();

  window.driftboxSessions = {
    // The dropped file's text for this run, once.
    pendingReplay() {
      runStarted = new Date();
      show(status);
      show(result);
      offered = null;
      return pending;
    },
    takeReplay() {
      const text = pending;
      pending = null;
      return text;
    },
    status(text) {
      show(status, text);
    },
    result(text) {
      show(status);
      show(result, text);
    },
    offer(text) {
      if (offered) URL.revokeObjectURL(offered.url);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
      link.download = fileName(runStarted);
      link.textContent = 'Save this session';
      show(status);
      show(result, link, ` (${Math.max(1, Math.round(text.length / 1024))} KB), or drop one here to replay it`);
      offered = { name: link.download, url: link.href };
    },
    get offered() {
      return offered;
    },
  };
})();
