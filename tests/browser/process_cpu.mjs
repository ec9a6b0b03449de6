// CPU time of a process tree, from /proc: what the browser costs while the
// page plays, counted over all of Chromium's processes.
import { readFileSync, readdirSync } from 'node:fs';

// Clock ticks per second for /proc's times; 100 on every Linux we build on.
const kTicksPerSecond = 100;

function processes() {
  const found = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      // Chromium rewrites its command line; the type is one word of it.
      const words = readFileSync(`/proc/${entry}/cmdline`, 'utf8').split(/[\0 ]/);
      const type = (words.find((w) => w.startsWith('--type=')) ?? '--type=browser').slice(7);
      found.set(Number(entry), {
        parent: Number(fields[1]),
        ticks: Number(fields[11]) + Number(fields[12]),
        type,
      });
    } catch {
      // Gone between the listing and the read.
    }
  }
  return found;
}

// Every process below `root`, with its CPU ticks so far.
function descendants(root) {
  const all = processes();
  const tree = new Map();
  const visit = (pid) => {
    for (const [child, info] of all) {
      if (info.parent === pid && !tree.has(child)) {
        tree.set(child, info);
        visit(child);
      }
    }
  };
  visit(root);
  return tree;
}

// Per cent of one core used below `root` over `run()`, in all and by
// Chromium's process type.
export async function cpuWhile(root, run) {
  const before = descendants(root);
  const started = performance.now();
  await run();
  const seconds = (performance.now() - started) / 1000;
  const after = descendants(root);
  const byType = {};
  let total = 0;
  for (const [pid, info] of after) {
    const ticks = info.ticks - (before.get(pid)?.ticks ?? 0);
    byType[info.type] = (byType[info.type] ?? 0) + ticks;
    total += ticks;
  }
  const percent = (ticks) => (100 * ticks) / kTicksPerSecond / seconds;
  for (const type of Object.keys(byType)) byType[type] = percent(byType[type]);
  return { total: percent(total), byType, seconds };
}
