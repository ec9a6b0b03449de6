// The waits in which the program's one long call lets the browser run: the
// program sleeps here, and a key or a new canvas size ends the sleep early.

// Ends the current wait at once: for a key when it waits for keys, and for
// a new canvas size always.
let wakeOnKey = null;
let wakeForPicture = null;
// A message to ourselves gives the browser one turn without the rounding
// up that timers get.
let quickTurnDone = null;
const quickTurn = new MessageChannel();
quickTurn.port1.onmessage = () => {
  const done = quickTurnDone;
  quickTurnDone = null;
  if (done) done();
};

// The program's longest stretch without giving the browser a turn, how
// many turns it gave, and how far the program's time stood at most ahead
// of the page's clock, and of the last turn in which keys could reach it,
// where it read the keys.
export const runs = { longestMs: 0, resumedAt: 0, yields: 0, keyReadLeadMs: 0, keyReadStaleMs: 0 };

// The program read the keys this far ahead of the page's clock and of its
// last turn.
export function keysRead(lead, stale) {
  runs.keyReadLeadMs = Math.max(runs.keyReadLeadMs, lead);
  runs.keyReadStaleMs = Math.max(runs.keyReadStaleMs, stale);
}

// ms > 0: a timer; 0: one quick turn; < 0: no timer (a key ends it).
// wakeForKey is 0 or 1.
export function sleep(ms, wakeForKey) {
  const now = performance.now();
  runs.longestMs = Math.max(runs.longestMs, now - runs.resumedAt);
  runs.yields++;
  return new Promise((resolve) => {
    let timer = null;
    let finished = false;
    const done = () => {
      if (finished) return;
      finished = true;
      if (timer !== null) clearTimeout(timer);
      if (wakeOnKey === done) wakeOnKey = null;
      if (wakeForPicture === done) wakeForPicture = null;
      runs.resumedAt = performance.now();
      resolve();
    };
    if (wakeForKey) wakeOnKey = done;
    wakeForPicture = done;
    if (ms > 0) {
      timer = setTimeout(done, ms);
    } else if (ms === 0) {
      quickTurnDone = done;
      quickTurn.port2.postMessage(0);
    }
  });
}

// A new canvas size.
export function wake() {
  if (wakeForPicture) wakeForPicture();
}

// A key typed for the program.
export function wakeForKey() {
  if (wakeOnKey) wakeOnKey();
}

// A run that starts or ends leaves no wait behind to end.
export function forgetWaits() {
  wakeOnKey = wakeForPicture = null;
}

// The program's first stretch runs from here.
export function resumeNow() {
  runs.resumedAt = performance.now();
}
