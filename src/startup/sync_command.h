#pragma once
// --sync=URL: the bills as a CalDAV task list. This program holds the
// bills, the lock and the save; the publisher it runs holds the network.
// The publisher lists the tasks and hands over those ticked on the server;
// here they are recorded and saved as menu 0 saves; then the publisher
// brings the list up to date. So the record is written first, the data
// file next and the server last, and the full screen loads no network code.

#include <string>

namespace duemark {

// In the current directory, under the directory's lock as --add has it.
// The exit status: 0; 1 when the lock is held (the full screen runs
// here), a tick no longer matches its bill, the save failed or a request
// failed; 2 when nothing could be done on the server.
int runSyncCommand(const std::string& url, const std::string& caFile, int remindDays,
                   const std::string& startDirectory);

}  // namespace duemark
