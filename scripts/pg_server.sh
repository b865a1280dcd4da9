#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests, in a folder of its own, reached only through a
# socket in that folder.
#   pg_server.sh start DIR   prints the connection for QUENTA_TEST_PG
#   pg_server.sh stop DIR    stops it and removes DIR
set -euo pipefail
cmd="${1:?start or stop}"
dir="${2:?folder}"
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bin/initdb" ] || { echo "pg_server: no PostgreSQL server installed" >&2; exit 1; }

# The server refuses to run as root; the package's own account runs it then.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$cmd" in
  start)
    mkdir -p "$dir"
    [ "$(id -u)" -ne 0 ] || chown postgres "$dir"
    port=$((20000 + RANDOM % 20000))
    as_owner "$bin/initdb" -D "$dir/data" -A trust -U quenta -E UTF8 --no-locale --no-sync >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-p $port -c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off" start >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    as_owner "$bin/createdb" -h "$dir" -p "$port" -U quenta quenta_test
    echo "host=$dir port=$port dbname=quenta_test user=quenta"
    ;;
  stop)
    [ -d "$dir/data" ] && as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
  *) echo "pg_server: start or stop" >&2; exit 2 ;;
esac
