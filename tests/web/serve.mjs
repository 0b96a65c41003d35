// A static server for the built site, on the loopback address only (or the address given).
//   node serve.mjs SITE [PORT] [HOST]     PORT 0 picks a free port; the address is printed.
import {createReadStream, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, normalize, sep} from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.woff': 'font/woff', '.data': 'application/octet-stream',
};

export function serve(site, port = 0, host = '127.0.0.1') {
  const root = normalize(site);
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const size = statSync(file).size;
      res.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream',
                          'Content-Length': size, 'Cache-Control': 'no-cache'});
      createReadStream(file).pipe(res);
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  const server = await serve(site, Number(port), host);
  const {port: actual} = server.address();
  console.log(`Pressmark is served at http://${host}:${actual}/ (Ctrl+C stops)`);
}
