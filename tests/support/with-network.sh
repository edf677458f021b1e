#!/usr/bin/env bash
# Runs a command in a network of its own where this machine lets a test make one: a private
# network namespace with a tap interface (10.77.0.1/24, multicast on), so UPnP's discovery and the
# cast stay inside it. Where it cannot (no user namespaces, no tun device), the command runs on the
# machine's own network, and the tests skip when there is no interface but loopback.
set -euo pipefail
if [ "${ORVELLE_PRIVATE_NETWORK:-}" = "" ]; then
  if unshare --net true 2>/dev/null; then
    exec env ORVELLE_PRIVATE_NETWORK=1 unshare --net "$0" "$@"
  fi
  echo "with-network: no private network here; using this machine's" >&2
  exec "$@"
fi
ip link set lo up
if ip tuntap add orvcast0 mode tap 2>/dev/null; then
  ip link set orvcast0 multicast on
  ip addr add 10.77.0.1/24 dev orvcast0
  ip link set orvcast0 up
else
  echo "with-network: no tap interface in the private network" >&2
fi
exec "$@"
