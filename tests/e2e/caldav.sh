# CalDAV helpers for the publisher's end-to-end tests, sourced after lib.sh
# and e2e_init: Debian's radicale on 127.0.0.1 on a free port, with plain
# htpasswd logins and, with --tls, a certificate made here; a fault proxy in
# front of it; the calendar read back through python3-caldav. Every server
# and proxy started is stopped at the end (caldav_stop_all, also at exit),
# and must then be gone.
#
#   caldav_start [--tls]      the server; sets CALDAV_BASE (http(s)://127.0.0.1:PORT)
#                             and CALDAV_URL, the calendar alice/bills/ it makes
#   caldav_stop               stops the server, checks it is gone
#   caldav_proxy ARGS...      the proxy (see dav_proxy.py) in front of a plain
#                             server; sets PROXY_URL, the calendar through it
#   caldav_list [URL]         NAME|UID|SUMMARY|STATUS of each event, sorted
#   caldav_client ARGS...     caldav_client.py with alice's login
#   publish DIR [ARGS...]     duemark --publish=$PUBLISH_URL (default the
#                             calendar) ARGS in DIR with alice's ~/.netrc;
#                             leaves $out, $err and $status
#   due_in DAYS, uid_day DAYS today plus DAYS as a data file's "M , D , YYYY",
#                             and as a UID's YYYYMMDD
#   caldav_stop_all           every server and proxy still running

CALDAV_DIR=$E2E_ROOT/caldav
CALDAV_PASSWORD=s3cret-Pa55
CALDAV_PIDS=()
mkdir -p "$CALDAV_DIR"
export CALDAV_USER=alice CALDAV_PASSWORD
printf 'alice:%s\n' "$CALDAV_PASSWORD" >"$CALDAV_DIR/users"
# The publisher's home: its ~/.netrc holds alice's login.
CALDAV_HOME=$E2E_ROOT/home
mkdir -p "$CALDAV_HOME"
printf 'machine 127.0.0.1 login alice password %s\n' "$CALDAV_PASSWORD" >"$CALDAV_HOME/.netrc"
chmod 600 "$CALDAV_HOME/.netrc"

caldav_free_port() {
  "$E2E_PYTHON" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits until something accepts connections on PORT (10 s at most).
caldav_wait_port() {
  local port=$1 i
  for ((i = 0; i < 200; i++)); do
    "$E2E_PYTHON" -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" \
      2>/dev/null && return 0
    sleep 0.05
  done
  e2e_fail "nothing listens on port $port"
  return 1
}

# Remembers a started process as "PID START", to stop it and see it gone.
caldav_track() {
  local proc
  proc=$(e2e_proc "$1") || { e2e_fail "process $1 ended at once"; return 1; }
  CALDAV_PIDS+=("$1 ${proc#* }")
}

caldav_start() {
  local tls=false scheme=http
  [[ ${1:-} == --tls ]] && tls=true scheme=https
  local port
  port=$(caldav_free_port)
  {
    printf '[server]\nhosts = 127.0.0.1:%s\n' "$port"
    if $tls; then
      printf 'ssl = True\ncertificate = %s/cert.pem\nkey = %s/key.pem\n' "$CALDAV_DIR" "$CALDAV_DIR"
    fi
    printf '[auth]\ntype = htpasswd\nhtpasswd_filename = %s/users\nhtpasswd_encryption = plain\n' \
      "$CALDAV_DIR"
    printf '[rights]\ntype = authenticated\n[storage]\nfilesystem_folder = %s/store\n' "$CALDAV_DIR"
    printf '[web]\ntype = none\n[logging]\nlevel = warning\n'
  } >"$CALDAV_DIR/config"
  if $tls && [[ ! -s $CALDAV_DIR/cert.pem ]]; then
    openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj /CN=127.0.0.1 \
      -addext subjectAltName=IP:127.0.0.1 -keyout "$CALDAV_DIR/key.pem" \
      -out "$CALDAV_DIR/cert.pem" 2>/dev/null || e2e_fail "openssl could not make a certificate"
  fi
  radicale --config "$CALDAV_DIR/config" >>"$CALDAV_DIR/server.log" 2>&1 &
  CALDAV_SERVER=$!
  caldav_track $CALDAV_SERVER
  caldav_wait_port "$port"
  CALDAV_BASE=$scheme://127.0.0.1:$port
  CALDAV_URL=$CALDAV_BASE/alice/bills/
  if $tls; then export CALDAV_CACERT=$CALDAV_DIR/cert.pem; else unset CALDAV_CACERT; fi
  # Made once: the store outlives a restart of the server.
  [[ -d $CALDAV_DIR/store/collection-root/alice/bills ]] || caldav_client mkcal "$CALDAV_URL"
}

# Stops process "PID START" and checks it is gone.
caldav_end() {
  local pid=${1% *} start=${1#* }
  e2e_running "$pid" "$start" || return 0
  kill "$pid" 2>/dev/null
  if ! e2e_wait_ended "$pid" "$start" 10; then
    e2e_fail "process $pid still ran 10 s after SIGTERM: killed"
    kill -KILL "$pid" 2>/dev/null
    e2e_wait_ended "$pid" "$start" 5
  fi
  wait "$pid" 2>/dev/null
  e2e_running "$pid" "$start" && e2e_fail "process $pid is still there"
  return 0
}

caldav_stop() {
  local entry kept=()
  for entry in "${CALDAV_PIDS[@]}"; do
    if [[ ${entry% *} == "$CALDAV_SERVER" ]]; then caldav_end "$entry"; else kept+=("$entry"); fi
  done
  CALDAV_PIDS=("${kept[@]}")
}

caldav_stop_all() {
  local entry
  for entry in "${CALDAV_PIDS[@]}"; do caldav_end "$entry"; done
  CALDAV_PIDS=()
}

caldav_proxy() {
  rm -f "$CALDAV_DIR/proxy.port"
  "$E2E_PYTHON" "$E2E_LIB_DIR/dav_proxy.py" "$CALDAV_BASE" "$CALDAV_DIR/proxy.port" "$@" \
    >>"$CALDAV_DIR/proxy.log" 2>&1 &
  caldav_track $!
  local i
  for ((i = 0; i < 200; i++)); do
    [[ -s $CALDAV_DIR/proxy.port ]] && break
    sleep 0.05
  done
  PROXY_URL=http://127.0.0.1:$(cat "$CALDAV_DIR/proxy.port")/alice/bills/
}

caldav_client() { "$E2E_PYTHON" "$E2E_LIB_DIR/caldav_client.py" "$@"; }
caldav_list() { caldav_client list "${1:-$CALDAV_URL}"; }

out=$E2E_META/out err=$E2E_META/err
publish() {
  local dir=$1
  shift
  (cd "$dir" && env HOME="$CALDAV_HOME" LANG=C.UTF-8 "$E2E_PROGRAM" --publish="${PUBLISH_URL:-$CALDAV_URL}" \
    "$@" </dev/null >"$out" 2>"$err")
  status=$?
}

# "M , D , YYYY" of today plus DAYS.
due_in() { date -d "+$1 days" '+%-m , %-d , %Y'; }
# The compact date of a UID, today plus DAYS.
uid_day() { date -d "+$1 days" '+%Y%m%d'; }

trap 'caldav_status=$?; caldav_stop_all; (exit $caldav_status); e2e_cleanup' EXIT
