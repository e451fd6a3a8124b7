#pragma once
// Dates typed into the plain date edits as an operator writes them,
// "06/11/2026" or "6/11/2026": a date edit moves on to the month by itself
// once the day is complete, so the "/" typed next closes the day it already
// left instead of jumping over the month (which would keep the month shown).
// An edit showing its special text for "no date" takes typed digits too, and
// so does one where a click left the cursor inside a part: the digits typed
// first replace that part, where the edit alone would refuse them all.
// A date edit without the focus shows no part selected, so that it never
// looks as if it had the cursor.
// Installed once, on the application.
void installDateTyping();
