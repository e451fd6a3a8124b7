#include "purchasing/registration.h"

void registerPurchasing() {}
