// Records kept on this device, checked by an instance of the program of
// their own: each is replayed headless and must match its recording and end
// where its last game ends, while the page goes on (the instance gives it a
// turn every few milliseconds).
import { programModule } from './runs.js';

const turns = new MessageChannel();
const waiting = [];
turns.port1.onmessage = () => waiting.shift()?.();
const turn = () => new Promise((resolve) => {
  waiting.push(resolve);
  turns.port2.postMessage(0);
});

// Settles with what the replay of each text found: { replays, size, rogue,
// score, lines, length, problem }, or { unreadable } for a text that is no
// session.
export function checkRecords(texts) {
  return new Promise((resolve, reject) => {
    const found = [];
    const fail = (why) => reject(new Error(String(why)));
    createDriftbox({
      host: {
        kept: (which) => texts[which] ?? null,
        found: (which, what) => (found[which] = what),
        done: () => resolve(found),
        failed: fail,
        turn,
      },
      instantiateWasm(imports, receive) {
        programModule.then((compiled) => WebAssembly.instantiate(compiled, imports)).then(receive, fail);
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: fail,
    }).catch(fail);
  });
}
