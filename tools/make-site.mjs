// Makes the browser build's site: the files the page needs and nothing else,
// for any static server (`make serve` is one).
//   node tools/make-site.mjs [--minify=ESBUILD] OUT_DIR FILE...
//
// The page (index.html) and its service worker (sw.js) keep their names, the
// addresses a browser asks for afresh. Every other file is named for a digest
// of its contents (driftbox.0123456789.wasm), so that a browser may keep it
// for good. Where a file names another as a string ('driftbox.wasm',
// "./page.js"), the name is rewritten to the digest name, so a file's digest
// covers the files it names. The worker is given the list of digest names:
// it is the manifest a later visit checks, beside the page. Each text and
// program file also gets its gzip (.gz) and brotli (.br) forms beside it.
// With --minify, each script is minified by esbuild on the way.
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, readdirSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { basename, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const kFixedNames = ['index.html', 'sw.js'];
const kTextTypes = ['.html', '.js', '.mjs', '.json', '.webmanifest', '.css', '.svg'];
const kCompressedTypes = [...kTextTypes, '.wasm'];
// The name, ten hex digits of the contents' SHA-256, the type.
export const kDigestName = /\.[0-9a-f]{10}(\.[a-z0-9]+)$/;
// sw.js holds this line, to be filled in.
const kSiteLine = "const kSite = { version: 'unbuilt', files: [] };";
// A name in quotes, with or without './' before it.
const kQuotedName = /(['"`])(\.\/)?([A-Za-z0-9_.-]+)\1/g;

function digest(content) {
  return createHash('sha256').update(content).digest('hex').slice(0, 10);
}

function withDigest(name, content) {
  const type = extname(name);
  return `${name.slice(0, name.length - type.length)}.${digest(content)}${type}`;
}

// Every file before the files that name it; a file that names itself
// through others cannot be named by its digest.
function inOrder(files) {
  const order = [];
  const state = new Map();
  const visit = (name, path) => {
    if (state.get(name) === 'done') return;
    if (state.get(name) === 'visiting') throw new Error(`files name each other: ${[...path, name].join(' -> ')}`);
    state.set(name, 'visiting');
    for (const other of files.get(name).names) visit(other, [...path, name]);
    state.set(name, 'done');
    order.push(name);
  };
  for (const name of files.keys()) visit(name, []);
  return order;
}

function rename(text, siteNames) {
  return text.replace(kQuotedName, (whole, quote, dot, name) =>
    siteNames.has(name) ? `${quote}${dot ?? ''}${siteNames.get(name)}${quote}` : whole);
}

// A script as esbuild minifies it, when asked to; it keeps a module's
// imports and exports and a classic script's globals.
function minified(name, text, esbuild) {
  if (!esbuild || !['.js', '.mjs'].includes(extname(name))) return text;
  const run = spawnSync(esbuild, ['--minify', '--loader=js', '--log-level=error'], { input: text, encoding: 'utf8' });
  if (run.error) throw new Error(`cannot run ${esbuild}: ${run.error.message}`);
  if (run.status !== 0) throw new Error(`${esbuild} could not minify ${name}: ${run.stderr.trim()}`);
  return run.stdout;
}

// The site's files as { name: content }, from the inputs' paths; `esbuild`
// minifies the scripts.
export function siteFiles(paths, esbuild = null) {
  const files = new Map();
  for (const path of paths) {
    const name = basename(path);
    if (files.has(name)) throw new Error(`two files are named ${name}`);
    const content = readFileSync(path);
    const text = kTextTypes.includes(extname(name)) ? content.toString('utf8') : null;
    files.set(name, { content, text, names: new Set() });
  }
  for (const name of kFixedNames) {
    if (!files.has(name)) throw new Error(`the site needs ${name}`);
  }
  for (const [name, file] of files) {
    if (file.text === null) continue;
    for (const [, , , other] of file.text.matchAll(kQuotedName)) {
      if (other !== name && files.has(other) && !kFixedNames.includes(other)) file.names.add(other);
    }
  }
  const siteNames = new Map(kFixedNames.map((name) => [name, name]));
  const out = new Map();
  for (const name of inOrder(files)) {
    if (kFixedNames.includes(name)) continue;
    const file = files.get(name);
    const content = file.text === null ? file.content : Buffer.from(minified(name, rename(file.text, siteNames), esbuild));
    siteNames.set(name, withDigest(name, content));
    out.set(siteNames.get(name), content);
  }
  const listed = [...out.keys()].sort();
  const worker = rename(files.get('sw.js').text, siteNames);
  if (!worker.includes(kSiteLine)) throw new Error(`sw.js has no line ${kSiteLine}`);
  const site = { version: digest(listed.join('\n')), files: listed };
  out.set('sw.js', Buffer.from(minified('sw.js', worker.replace(kSiteLine, `const kSite = ${JSON.stringify(site)};`), esbuild)));
  out.set('index.html', Buffer.from(rename(files.get('index.html').text, siteNames)));
  return out;
}

// For each file of a site made here, the name it was made from.
export function siteNames(dir) {
  const names = new Map();
  for (const name of readdirSync(dir)) {
    if (kFixedNames.includes(name) || kDigestName.test(name)) names.set(name.replace(kDigestName, '$1'), name);
  }
  return names;
}

// Writes the site afresh: nothing of an earlier one stays.
export function makeSite(outDir, paths, esbuild = null) {
  const files = siteFiles(paths, esbuild);
  const fresh = `${outDir}.new`;
  rmSync(fresh, { recursive: true, force: true });
  mkdirSync(fresh, { recursive: true });
  for (const [name, content] of files) {
    writeFileSync(join(fresh, name), content);
    if (!kCompressedTypes.includes(extname(name))) continue;
    const gzip = gzipSync(content, { level: 9 });
    const brotli = brotliCompressSync(content, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: content.length },
    });
    if (gzip.length < content.length) writeFileSync(join(fresh, `${name}.gz`), gzip);
    if (brotli.length < content.length) writeFileSync(join(fresh, `${name}.br`), brotli);
  }
  rmSync(outDir, { recursive: true, force: true });
  renameSync(fresh, outDir);
  return files;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const esbuild = args[0]?.startsWith('--minify=') ? args.shift().slice('--minify='.length) : null;
  const [outDir, ...paths] = args;
  if (!outDir || paths.length === 0) {
    console.error('make-site: usage: node tools/make-site.mjs [--minify=ESBUILD] OUT_DIR FILE...');
    process.exit(2);
  }
  try {
    makeSite(outDir, paths, esbuild);
  } catch (error) {
    console.error(`make-site: ${error.message}`);
    process.exit(1);
  }
}
