#pragma once
// What both counters say of the documents they hold: another terminal's
// document in use, and a sale of this terminal cut off before its closing,
// offered back as the counter opens.

class Connection;
class DocumentHold;

// Takes document `number` of `company` for the counter; false, having told
// the operator that another terminal holds it, when it does.
bool holdOrTell(DocumentHold& hold, Connection& db, int company, int number, int terminal);

// The newest sale `terminal` left cut off, when the operator answers that he
// takes it up; 0 when there is none or he does not.
int cutOffSaleTakenUp(Connection& db, int terminal);
