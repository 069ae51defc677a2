#pragma once

// Mail that earlier versions filed in the Filing Cabinet although nobody filed it: every message seen
// in a folder other than the inbox, and every message a search of the server found.

namespace kaplo {

class SQLiteConnection;

// Gives such mail back: an inbox message to Reception, any other to its folder alone. Such a row still
// holds what the sync wrote, its update time being its message's date, which a filing by the user
// always changes. An inbox message that a rule of its desk files into the cabinet stays there, and so
// does the local copy of a message sent from here.
void returnUnfiledMail(SQLiteConnection& connection);

}  // namespace kaplo
