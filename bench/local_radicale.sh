# Sourced by the CalDAV benchmarks: a local radicale (http, on a free port
# of 127.0.0.1, user alice with the password bench) in a scratch folder,
# and a netrc that logs duemark in. Needs $work (the scratch folder) set;
# sets $port and $server, and ends the server and removes $work on exit.
server=""
cleanup() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf 'alice:bench\n' >"$work/users"
cat >"$work/config" <<CONFIG
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $work/users
htpasswd_encryption = plain
[rights]
type = authenticated
[storage]
filesystem_folder = $work/store
[web]
type = none
[logging]
level = info
CONFIG
mkdir -p "$work/home" "$work/data"
printf 'machine 127.0.0.1 login alice password bench\n' >"$work/home/.netrc"
chmod 600 "$work/home/.netrc"
radicale --config "$work/config" >"$work/server.log" 2>&1 &
server=$!
for ((i = 0; i < 200; i++)); do
  /usr/bin/python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
  sleep 0.05
done
