// A loopback server for the page's web check, one behaviour per first path segment:
// /ok/... answers "1" with the CORS header a browser needs, /nocors/... the same without it,
// /redirect/... sends the browser on to /ok/..., /slow/... answers after 12 s, /large/...
// answers 100 KiB. Prints "port N" once listening on 127.0.0.1.
'use strict';
const http = require('http');
const cors = {'Access-Control-Allow-Origin': '*', 'Content-Type': 'text/plain'};
const server = http.createServer((req, res) => {
  const kind = req.url.split('/')[1];
  if (kind === 'ok') res.writeHead(200, cors).end('1');
  else if (kind === 'nocors') res.writeHead(200, {'Content-Type': 'text/plain'}).end('1');
  else if (kind === 'redirect')
    res.writeHead(302, Object.assign({Location: req.url.replace('/redirect/', '/ok/')}, cors)).end();
  else if (kind === 'slow') setTimeout(() => res.writeHead(200, cors).end('1'), 12000);
  else if (kind === 'large') res.writeHead(200, cors).end('1'.repeat(100 * 1024));
  else res.writeHead(404, cors).end();
});
server.listen(0, '127.0.0.1', () => console.log('port ' + server.address().port));
