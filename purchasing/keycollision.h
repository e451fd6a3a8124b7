#pragma once
// Whether a database error says another terminal holds or has stored the key
// a statement wrote.

class DatabaseError;

bool isKeyCollision(const DatabaseError& error);
