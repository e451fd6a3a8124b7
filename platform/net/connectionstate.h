#pragma once
// Whether the system reports a network connection: some interface other than
// loopback is up and running with a routable address. It says nothing about
// whether a given server answers.

bool systemReportsConnection();
