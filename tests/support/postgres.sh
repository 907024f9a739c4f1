#!/usr/bin/env bash
# postgres.sh TEMPLATE FOLDER: runs a private PostgreSQL server in FOLDER, on a socket there, until the standard input
# ends. So the server goes with whoever started it, however that ends. TEMPLATE is a cluster to copy, made on first use.
set -eu
template=$1 folder=$2
bin=$(dirname "$(printf '%s\n' /usr/lib/postgresql/*/bin/initdb | sort -V | tail -n 1)")
[ -x "$bin/initdb" ] || bin=$(pg_config --bindir)
template+=-$("$bin/postgres" --version | cut -d ' ' -f 3)

server=
finish() {
  [ -z "$server" ] || { kill -QUIT "$server" && wait "$server"; } 2>/dev/null || true
  rm -rf "$folder"
}
trap finish EXIT

# PostgreSQL refuses to run as root.
owner=$(id -un) as_owner=()
if [ "$(id -u)" = 0 ]; then
  owner=postgres as_owner=(setpriv --reuid=postgres --regid=postgres --clear-groups)
fi
cd "$folder"
chown "$owner" .

{
  flock 9
  if [ ! -d "$template" ]; then
    "${as_owner[@]}" "$bin/initdb" -D new -U admin -A trust -E UTF8 --no-locale --no-sync --wal-segsize=1 >/dev/null
    printf 'local all admin trust\nlocal all all password\n' >new/pg_hba.conf
    rm -rf new/base/{1,4} "$template.new" # The two template databases are two thirds of what there is to copy.
    mv new "$template.new"
    mv "$template.new" "$template"
  fi
} 9>"$template.lock"

cp -r "$template" data
chmod 700 data
chown -R "$owner" data
"${as_owner[@]}" "$bin/postgres" -D data -k "$folder" -c listen_addresses= -c fsync=off -c autovacuum=off \
  -c shared_buffers=16MB -c max_connections=20 -c dynamic_shared_memory_type=mmap </dev/null >log 2>&1 &
server=$!
cat >/dev/null
