#pragma once
// The extended attributes that a replaced file carries over: the user's own
// (`user.*`) and the access ACL (`system.posix_acl_access`). Other namespaces
// (security labels, trusted.*) belong to the system and are left as it sets them.

namespace velto::fileio {

// Makes the carried attributes of the open file `to` those of the open file `fromFd`
// (which may be opened with O_PATH):
// copies each one and removes any that `to` has and `from` has not (an ACL
// inherited from the folder's default). Returns 0 or the errno of the failing call.
int CopyFileAttributes(int fromFd, int to);

} // namespace velto::fileio
