// Serves the browser build on 127.0.0.1 only: the files of one folder, no
// listing, nothing outside it.
//   node tools/serve-web.mjs [DIR] [PORT]     (PORT 0 picks a free one)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

// Resolves to the server and its address once it listens.
export function serveFolder(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = resolve(join(root, path.endsWith('/') ? path + 'index.html' : path));
    const type = kTypes[extname(file)];
    if (!file.startsWith(root + sep) || type === undefined || request.method !== 'GET') {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-cache' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolveListening, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolveListening({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] ?? 'build-web';
  const port = Number(process.argv[3] ?? 8000);
  const { url } = await serveFolder(folder, port);
  console.log(`DRIFTBOX is served at ${url} (Ctrl+C stops the server)`);
}
