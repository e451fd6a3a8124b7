#pragma once
#include "app/testing/datamodulefixture.h"
