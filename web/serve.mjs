// Serves a folder on 127.0.0.1 only, the way a plain web server would: the
// right content types (application/wasm for the game), gzip for those who
// ask for it, no caching surprises. `make web-serve` and the browser tests use it.
//   node web/serve.mjs [DIR] [PORT]      (PORT 0: any free port)
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".json": "application/json",
  ".css": "text/css",
};

// Starts serving `dir`; resolves to { server, url, sent } where sent() tells
// the bytes sent so far (as they went over the wire).
export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const gzipped = new Map();  // file -> gzip of it, made once
  let sent = 0;
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.resolve(root, "." + rel);
    // nothing outside the folder, whatever the address says
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      const headers = {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
      };
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        const key = file + ":" + body.length;
        if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(body, { level: 9 }));
        body = gzipped.get(key);
        headers["Content-Encoding"] = "gzip";
      }
      headers["Content-Length"] = body.length;
      sent += body.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolve({ server, url, sent: () => sent });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || "build/web";
  const port = Number(process.argv[3] || 8080);
  if (!fs.existsSync(path.join(dir, "index.html"))) {
    console.error(`web-serve: ${dir}/index.html is missing (make web builds it)`);
    process.exit(1);
  }
  serve(dir, port).then(({ url }) => {
    console.log(`Pelmora is served at ${url} (only on this machine; Ctrl+C stops it)`);
  }, (err) => {
    console.error(`web-serve: ${err.message}`);
    process.exit(1);
  });
}
