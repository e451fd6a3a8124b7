#include "sales/counter/tests/counterfixture.h"
