// The records list where the page says the program has ended: the ten best
// that replay for each object size and rogue setting (rank, score, lines,
// the game's length, its date), each to play or to save; then those that do
// not replay, and why.
const list = document.getElementById('records');
const kShown = 10;

// Names begin with the game's end in UTC: 20250112-140322-...
function dateOf(name) {
  const m = /^(\d{4})(\d\d)(\d\d)-(\d\d)(\d\d)(\d\d)-/.exec(name);
  if (!m) return '-';
  const at = new Date(Date.UTC(m[1], m[2] - 1, m[3], m[4], m[5], m[6]));
  const two = (n) => String(n).padStart(2, '0');
  return `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())} ${two(at.getHours())}:${two(at.getMinutes())}`;
}

function lengthText(nanoseconds) {
  const seconds = Math.floor(nanoseconds / 1e9);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

function element(tag, text, attributes = {}) {
  const made = Object.assign(document.createElement(tag), attributes);
  if (text !== undefined) made.textContent = text;
  return made;
}

function saveLink(record) {
  return element('a', 'Save', {
    href: URL.createObjectURL(new Blob([record.text], { type: 'text/plain' })),
    download: record.name,
  });
}

// `records`: [{ name, text, check }]; `play(record)` replays one.
export function showRecords(records, play) {
  for (const link of list.querySelectorAll('a')) URL.revokeObjectURL(link.href);
  const groups = new Map();
  for (const record of records.filter((r) => r.check?.replays)) {
    const key = `${String(record.check.size).padStart(2, '0')}${record.check.rogue ? 0 : 1}`;
    if (!groups.has(key)) groups.set(key, []);
    groups.get(key).push(record);
  }
  const parts = [element('p', 'Records kept on this device:')];
  for (const key of [...groups.keys()].sort()) {
    const best = groups.get(key).sort((a, b) =>
      b.check.score - a.check.score || b.check.lines - a.check.lines || (a.name < b.name ? -1 : 1)).slice(0, kShown);
    const { size, rogue } = best[0].check;
    const table = element('table');
    table.append(element('caption', `Object size ${size}, rogue pieces ${rogue ? 'on' : 'off'}`));
    const head = element('tr');
    for (const title of ['rank', 'score', 'lines', 'length', 'date', '']) head.append(element('th', title));
    table.append(head);
    best.forEach((record, rank) => {
      const row = element('tr');
      const { score, lines, length } = record.check;
      for (const cell of [rank + 1, score, lines, lengthText(length), dateOf(record.name)]) {
        row.append(element('td', String(cell)));
      }
      const button = element('button', 'Play', { type: 'button' });
      button.addEventListener('click', () => play(record));
      const actions = element('td');
      actions.append(button, ' ', saveLink(record));
      row.append(actions);
      table.append(row);
    });
    parts.push(table);
  }
  if (groups.size === 0) parts.push(element('p', 'None that replay yet.'));
  for (const record of records.filter((r) => r.check && !r.check.replays)) {
    const line = element('p', `${dateOf(record.name)}: does not replay (${record.check.problem}) `, { className: 'differs' });
    line.append(saveLink(record));
    parts.push(line);
  }
  list.replaceChildren(...parts);
  list.hidden = false;
}

export function hideRecords() {
  list.hidden = true;
}
