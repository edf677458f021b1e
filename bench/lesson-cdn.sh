# Sourced by the download benchmarks: a lesson $uuid of $parts parts ($part_kb KiB each) made once
# in bench/out, served by nginx on loopback, with `orvelle demo-site` ($orvelle) for its catalogue
# and the ORVELLE_* settings exported to point at both; $work is a scratch folder removed at exit.
# TRACE=1 keeps nginx's access log ($work/logs/access.log): the requests a download made.
cdn="$PWD/bench/out/cdn-$parts-$part_kb"
if [ ! -f "$cdn/$uuid/HIDDEN2500.m3u8" ]; then
  mkdir -p "$cdn/$uuid"
  head -c $((parts * part_kb * 1024)) /dev/urandom |
    split -b $((part_kb * 1024)) -a 5 --numeric-suffixes=1 --additional-suffix=.ts - "$cdn/$uuid/HIDDEN2500-"
  { echo "#EXTM3U"; for n in $(seq -f %05g 1 "$parts"); do echo "#EXTINF:10,"; echo "HIDDEN2500-$n.ts"; done; } \
    > "$cdn/$uuid/HIDDEN2500.m3u8"
fi
work=$(mktemp -d -p "$PWD/bench/out")
cleanup() { kill "${nginx_pid:-}" "${site_pid:-}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

port=$((20000 + RANDOM % 20000))
mkdir -p "$work/logs"
access=off
[ -n "${TRACE:-}" ] && access="$work/logs/access.log"
cat > "$work/nginx.conf" <<CONF
daemon off; master_process off; pid $work/nginx.pid; error_log $work/logs/error.log;
events { worker_connections 256; }
http { access_log $access; sendfile on; tcp_nopush on; client_body_temp_path $work;
  server { listen 127.0.0.1:$port; root $cdn; } }
CONF
nginx -c "$work/nginx.conf" -p "$work" & nginx_pid=$!
"$orvelle" demo-site > "$work/site" & site_pid=$!
for _ in $(seq 50); do grep -q CDN_BASE "$work/site" 2>/dev/null && break; sleep 0.1; done
# shellcheck disable=SC1091
. "$work/site"
export ORVELLE_CDN_BASE="http://127.0.0.1:$port/"
cat "$cdn/$uuid"/*.ts > /dev/null
