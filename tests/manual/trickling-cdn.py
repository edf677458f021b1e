# A CDN that serves the lessons under ROOT but trickles part 2 of every rendition at two bytes a
# second, forever: the transfer never goes silent, the lesson never progresses.
import http.server, socketserver, sys, time, os
ROOT = sys.argv[1]
class H(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *a):
        sys.stderr.write("%s %s\n" % (self.command, self.path)); sys.stderr.flush()
    def body(self):
        p = os.path.realpath(os.path.join(ROOT, self.path.lstrip("/").split("?")[0]))
        inside = p.startswith(os.path.realpath(ROOT) + os.sep)
        return open(p, "rb").read() if inside and os.path.isfile(p) else None
    def do_HEAD(self):
        b = self.body()
        self.send_response(200 if b is not None else 404)
        self.send_header("Content-Length", str(len(b) if b else 0)); self.end_headers()
    def do_GET(self):
        b = self.body()
        if b is None:
            self.send_response(404); self.send_header("Content-Length", "0"); self.end_headers(); return
        self.send_response(200); self.send_header("Content-Length", str(len(b))); self.end_headers()
        if self.path.endswith("-00002.ts"):
            try:
                for byte in b:
                    self.wfile.write(bytes([byte])); self.wfile.flush(); time.sleep(0.5)
            except Exception:
                return
        else:
            self.wfile.write(b)
class S(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
S(("127.0.0.1", int(sys.argv[2])), H).serve_forever()
