#pragma once

// Puts the service-order screens into the screen registry.
void registerService();
