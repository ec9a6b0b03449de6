// The site's tool: which files keep their names, how the others are named for
// their contents, how a name inside a file follows, what the worker is told,
// and what lies beside each file. Run with `node --test`.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { makeSite, siteFiles, siteNames } from '../../tools/make-site.mjs';

const script = fileURLToPath(new URL('../../tools/make-site.mjs', import.meta.url));
const scratch = mkdtempSync(join(tmpdir(), 'driftbox-site-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

const kWorker = "// kept\nconst kSite = { version: 'unbuilt', files: [] };\nself.x = 'index.html';\n";

// A build folder holding `files` ({ name: text }), and the paths of all.
function build(name, files) {
  const dir = join(scratch, name);
  mkdirSync(dir, { recursive: true });
  for (const [file, text] of Object.entries(files)) writeFileSync(join(dir, file), text);
  return Object.keys(files).map((file) => join(dir, file));
}

const kPage = {
  'index.html': '<script src="driftbox.js"></script><script type="module" src="page.js"></script>',
  'sw.js': kWorker,
  'page.js': "import { b } from './sound.js';\nfetch(\"driftbox.wasm\"); // driftbox.wasm unquoted stays\n",
  'sound.js': "export const b = 'driftbox_speaker.wasm';\n",
  'driftbox.js': 'var createDriftbox = 1;',
  'driftbox.wasm': '\0asm-1',
  'driftbox_speaker.wasm': '\0asm-2',
  'icon.png': '\x89PNG',
};

// Each file's name in the site, by the name it was made from.
function byOrigin(site) {
  return new Map([...site.keys()].map((n) => [n.replace(/\.[0-9a-f]{10}(\.[a-z0-9]+)$/, '$1'), n]));
}

function workerList(text) {
  return JSON.parse(text.match(/^const kSite = (\{.*\});$/m)[1]);
}

test('names every file but the page and the worker for its contents, and rewrites the names it finds', () => {
  const site = siteFiles(build('plain', kPage));
  const names = [...site.keys()].sort();
  assert.deepEqual(names.filter((n) => !/\.[0-9a-f]{10}\.[a-z]+$/.test(n)), ['index.html', 'sw.js']);
  const origin = byOrigin(site);
  const named = (file) => origin.get(file);
  assert.equal(names.length, Object.keys(kPage).length);
  const page = site.get(named('page.js')).toString();
  assert.match(page, new RegExp(`from '\\./${named('sound.js').replace(/\./g, '\\.')}'`));
  assert.ok(page.includes(`fetch("${named('driftbox.wasm')}")`), page);
  assert.ok(page.includes('// driftbox.wasm unquoted stays'), page);
  assert.ok(site.get(named('sound.js')).toString().includes(`'${named('driftbox_speaker.wasm')}'`));
  const html = site.get('index.html').toString();
  assert.ok(html.includes(`src="${named('driftbox.js')}"`) && html.includes(`src="${named('page.js')}"`), html);
  const listed = workerList(site.get('sw.js').toString());
  assert.deepEqual(listed.files, names.filter((n) => n !== 'index.html' && n !== 'sw.js'));
  assert.ok(site.get('sw.js').toString().includes("self.x = 'index.html'"), 'fixed names stay');
});

test('a change reaches the digest of every file that names the changed one, and no other', () => {
  const before = siteFiles(build('before', kPage));
  const after = siteFiles(build('after', { ...kPage, 'sound.js': "export const b = 'driftbox_speaker.wasm'; // 2\n" }));
  const was = byOrigin(before);
  const now = byOrigin(after);
  const changed = [...was.keys()].filter((file) => was.get(file) !== now.get(file)).sort();
  assert.deepEqual(changed, ['page.js', 'sound.js'], 'sound.js and page.js, which names it');
  assert.notEqual(workerList(before.get('sw.js').toString()).version,
                  workerList(after.get('sw.js').toString()).version);
});

test('turns away what it cannot make a site of', () => {
  const cases = [
    ['no worker', { 'index.html': '', 'page.js': '' }, /the site needs sw\.js/],
    ['no list in the worker', { 'index.html': '', 'sw.js': 'const x = 1;' }, /sw\.js has no line/],
    ['files that name each other', {
      'index.html': '', 'sw.js': kWorker, 'a.js': "import './b.js';", 'b.js': "import './a.js';",
    }, /files name each other: .*a\.js -> b\.js -> a\.js|b\.js -> a\.js -> b\.js/],
  ];
  for (const [what, files, message] of cases) assert.throws(() => siteFiles(build(what, files)), message, what);
  const [first] = build('one', { 'page.js': '1' });
  const [second] = build('two', { 'page.js': '2' });
  assert.throws(() => siteFiles([...build('three', kPage), first, second]), /two files are named page\.js/);
});

test('writes the site afresh, each text and program file with its gzip and brotli forms beside it', () => {
  const out = join(scratch, 'site');
  mkdirSync(out, { recursive: true });
  writeFileSync(join(out, 'CMakeCache.txt'), 'left over');
  const big = { ...kPage, 'page.js': `${kPage['page.js']}${'// more\n'.repeat(200)}` };
  makeSite(out, build('written', big));
  const files = readdirSync(out);
  assert.ok(!files.includes('CMakeCache.txt'));
  const names = siteNames(out);
  const page = join(out, names.get('page.js'));
  assert.deepEqual(gunzipSync(readFileSync(`${page}.gz`)), readFileSync(page));
  assert.deepEqual(brotliDecompressSync(readFileSync(`${page}.br`)), readFileSync(page));
  assert.ok(!existsSync(join(out, `${names.get('icon.png')}.gz`)), 'pictures are compressed already');
  // A form no smaller than the file is left out.
  assert.ok(!existsSync(join(out, `${names.get('driftbox.wasm')}.gz`)));
  assert.deepEqual([...names.keys()].sort(), Object.keys(kPage).sort());
});

const haveEsbuild = spawnSync('esbuild', ['--version']).status === 0;

test('minifies the scripts with esbuild where asked to, keeping the names they hold', { skip: !haveEsbuild && 'no esbuild' }, () => {
  const site = siteFiles(build('minified', kPage), 'esbuild');
  const page = [...site].find(([n]) => n.startsWith('page.'))[1].toString();
  assert.ok(!page.includes('unquoted stays'), page);
  assert.match(page, /"\.\/sound\.[0-9a-f]{10}\.js"/);
  const worker = site.get('sw.js').toString();
  const listed = [...site.keys()].filter((n) => n !== 'index.html' && n !== 'sw.js');
  assert.ok(listed.every((n) => worker.includes(`"${n}"`)), worker);
});

test('the command line says what is wrong in one line', () => {
  const usage = spawnSync(process.execPath, [script], { encoding: 'utf8' });
  assert.equal(usage.status, 2);
  assert.match(usage.stderr, /^make-site: usage: .*\n$/);
  const missing = spawnSync(process.execPath, [script, join(scratch, 'out'), join(scratch, 'missing.js')], { encoding: 'utf8' });
  assert.equal(missing.status, 1);
  assert.match(missing.stderr, /^make-site: ENOENT.*missing\.js.*\n$/);
});
