# The table scripts/bench.sh prints: the figures program_measure and
# cli_measure wrote (NAME<TAB>VALUE lines) and page_bench's CSV, whose
# file is given as -v pagefile=FILE.
function f(x, digits) { return sprintf("%." digits "f", x) }
BEGIN {
  # page_bench: "BM_LoadAndDraw/<bills>/1",iterations,real_time,cpu_time,unit,...
  while ((getline line < pagefile) > 0) {
    if (line !~ /^"BM_LoadAndDraw\//) continue
    split(line, field, ",")
    name = field[1]; gsub(/"/, "", name); split(name, part, "/")
    page[part[2]] = field[3]; unit[part[2]] = field[5]
  }
}
{ v[$1] = $2 }
END {
  print "| Figure | Measured | Aim |"
  print "|---|---|---|"
  print "| Start-up to the full title screen (100 bills), median / p90 | " f(v["startup_to_title_ms"], 1) " / " f(v["startup_to_title_p90_ms"], 1) " ms | |"
  print "| Start and quit with \"0\", median | " f(v["start_and_quit_ms"], 1) " ms (\"0\" to exit " f(v["quit_key_to_exit_ms"], 1) " ms) | |"
  print "| Bytes sent for the first title screen | " v["title_bytes"] " | |"
  print "| Bytes sent for one cursor move (Right or Left along a label row) / the floor's, the ratio median and most | " v["move_bytes_min"] "-" v["move_bytes_max"] " / " v["move_floor_bytes_min"] "-" v["move_floor_bytes_max"] ", " f(v["move_floor_ratio_median"], 2) "x, " f(v["move_floor_ratio_max"], 2) "x | 1.3x |"
  print "| Bytes sent for a move onto a bill (the hint rewritten too) / the floor's, the same | " v["move_with_hint_bytes_min"] "-" v["move_with_hint_bytes_max"] " / " v["move_with_hint_floor_bytes_min"] "-" v["move_with_hint_floor_bytes_max"] ", " f(v["move_with_hint_floor_ratio_median"], 2) "x, " f(v["move_with_hint_floor_ratio_max"], 2) "x | 1.3x |"
  print "| Writes for one cursor move, median / most (onto a bill, most) | " v["move_writes_median"] " / " v["move_writes_max"] " (" v["move_with_hint_writes_max"] ") | 1 |"
  print "| Key to screen (cursor move), median / p90 | " f(v["key_latency_median_ms"], 2) " / " f(v["key_latency_p90_ms"], 2) " ms | median < 2 ms |"
  print "| Idle CPU in cursor mode over " f(v["idle_seconds"], 0) " s | " f(v["idle_cpu_percent"], 3) " % of one core (" f(v["idle_bytes_per_second"], 0) " bytes/s of blink) | < 0.5 % |"
  print "| Wakeups a second in cursor mode, nothing typed; writes in " f(v["idle_seconds"], 0) " s | " f(v["idle_wakeups_per_second"], 2) "; " v["idle_writes"] " | 0; 0 |"
  print "| The same on the title screen, " f(v["title_idle_seconds"], 0) " s | " f(v["title_idle_wakeups_per_second"], 2) "; " v["title_idle_writes"] " | 0; 0 |"
  print "| Peak memory (max RSS), a session with 100,000 bills | " f(v["bills_100000_peak_rss_kib"] / 1024, 1) " MiB (100 bills: " f(v["bills_100_peak_rss_kib"] / 1024, 1) " MiB) | < 6 MB |"
  print "| `--due`, 100,000 bills, start to exit, median / p90 | " f(v["cli_due_ms"], 1) " / " f(v["cli_due_p90_ms"], 1) " ms (" v["cli_due_bytes"] " bytes, " f(v["cli_due_peak_rss_kib"] / 1024, 1) " MiB) | < 50 ms |"
  print "| `--export=ics --remind=0` (no alarms), 100,000 bills, start to exit, median / p90 | " f(v["cli_export_ics_ms"], 1) " / " f(v["cli_export_ics_p90_ms"], 1) " ms (" v["cli_export_ics_bytes"] " bytes, " f(v["cli_export_ics_peak_rss_kib"] / 1024, 1) " MiB) | < 50 ms |"
  print "| `--export=ics` with its alarms, 100,000 bills, start to exit, median / p90 | " f(v["cli_export_ics_alarms_ms"], 1) " / " f(v["cli_export_ics_alarms_p90_ms"], 1) " ms (" v["cli_export_ics_alarms_bytes"] " bytes, " f(v["cli_export_ics_alarms_peak_rss_kib"] / 1024, 1) " MiB) | < 50 ms |"
  print "| `--paid=3650`, 100,000 payments, start to exit, median / p90 | " f(v["cli_paid_ms"], 1) " / " f(v["cli_paid_p90_ms"], 1) " ms (" v["cli_paid_bytes"] " bytes, " f(v["cli_paid_peak_rss_kib"] / 1024, 1) " MiB) | |"
  print "| `--export=ledger`, 100,000 payments, start to exit, median / p90 | " f(v["cli_ledger_ms"], 1) " / " f(v["cli_ledger_p90_ms"], 1) " ms (" v["cli_ledger_bytes"] " bytes, " f(v["cli_ledger_peak_rss_kib"] / 1024, 1) " MiB) | |"
  print "| `--publish`, 1,000 bills to a local radicale, the first time | " f(v["publish_first_ms"] / 1000, 1) " s, " v["publish_first_requests"] " requests | |"
  print "| the same: CPU of the publisher / of the server; the floor, the same requests by curl (one process a request): time, CPU of curl / of the server; four curl loops at once | " f(v["publish_first_client_cpu_ms"] / 1000, 2) " s / " f(v["publish_first_server_cpu_ms"] / 1000, 1) " s; " f(v["publish_floor_ms"] / 1000, 1) " s, " f(v["publish_floor_client_cpu_ms"] / 1000, 1) " s / " f(v["publish_floor_server_cpu_ms"] / 1000, 1) " s; " f(v["publish_floor4_ms"] / 1000, 1) " s | |"
  print "| `--publish` again after one amount changed, median | " f(v["publish_change_ms"] / 1000, 2) " s, " v["publish_change_requests"] " requests | the listing and one PUT |"
  print "| `--sync`, 1,000 bills with a local radicale's task list, nothing changed, median | " f(v["sync_same_ms"] / 1000, 2) " s, " v["sync_same_requests"] " requests | the listing alone |"
  print "| `--sync` with 10 tasks ticked on the server, median | " f(v["sync_ticks_ms"] / 1000, 2) " s, " v["sync_ticks_requests"] " requests | the listing and 10 PUTs |"
  print "| `--add` of one bill to 100,000, start to exit (the save included), median / p90 | " f(v["cli_add_ms"], 1) " / " f(v["cli_add_p90_ms"], 1) " ms (" v["cli_add_bytes"] " bytes, " f(v["cli_add_peak_rss_kib"] / 1024, 1) " MiB) | |"
  print "| the floor program, in turn with duemark: `--due` / duemark's over the floor's, median of the pairs | " f(v["cli_floor_due_ms"], 1) " ms (" f(v["cli_floor_due_peak_rss_kib"] / 1024, 1) " MiB) / " f(v["cli_due_floor_ratio"], 2) "x | 1.15x |"
  print "| the same, `--export=ics --remind=0` | " f(v["cli_floor_export_ics_ms"], 1) " ms (" f(v["cli_floor_export_ics_peak_rss_kib"] / 1024, 1) " MiB) / " f(v["cli_export_ics_floor_ratio"], 2) "x | 1.2x |"
  print "| the same, `--export=ics` with its alarms | " f(v["cli_floor_export_ics_alarms_ms"], 1) " ms (" f(v["cli_floor_export_ics_alarms_peak_rss_kib"] / 1024, 1) " MiB) / " f(v["cli_export_ics_alarms_floor_ratio"], 2) "x | 1.2x |"
  print "| the same, `--add` of one bill to 100,000 (read, then written whole through a temporary file, flushed and renamed) | " f(v["cli_floor_add_ms"], 1) " ms (" f(v["cli_floor_add_peak_rss_kib"] / 1024, 1) " MiB) / " f(v["cli_add_floor_ratio"], 2) "x | 1.5x |"
  print "| the floor program, in turn with duemark: the start to the title screen with 100,000 bills (read and parsed, then duemark's bytes sent) / duemark's over the floor's | " f(v["start_100000_floor_ms"], 1) " ms (duemark " f(v["start_100000_ms"], 1) " ms) / " f(v["start_100000_floor_ratio"], 2) "x | 1.3x |"
  print "| the payments' floor program, in turn with duemark: `--paid=3650` / the ratio | " f(v["cli_floor_paid_ms"], 1) " ms (" f(v["cli_floor_paid_peak_rss_kib"] / 1024, 1) " MiB) / " f(v["cli_paid_floor_ratio"], 2) "x | 1.5x |"
  print "| the same, `--export=ledger` | " f(v["cli_floor_ledger_ms"], 1) " ms (" f(v["cli_floor_ledger_peak_rss_kib"] / 1024, 1) " MiB) / " f(v["cli_ledger_floor_ratio"], 2) "x | 1.5x |"
  print ""
  print "| Bills | Start-up to title (load included) | \"2\" to the page drawn | Load + draw in process (page_bench) | Aim |"
  print "|---|---|---|---|---|"
  n = split("100 10000 100000", sizes, " ")
  for (i = 1; i <= n; ++i) {
    b = sizes[i]
    shown = b == 100 ? "100" : b == 10000 ? "10,000" : "100,000"
    inproc = (b in page) ? f(page[b], 2) " " unit[b] : "-"
    aim = b == 100000 ? "well under 100 ms" : ""
    print "| " shown " | " f(v["bills_" b "_startup_to_title_ms"], 1) " ms | " f(v["bills_" b "_mode2_to_page_ms"], 1) " ms | " inproc " | " aim " |"
  }
}
