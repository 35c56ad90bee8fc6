#pragma once
// The hook doubles now live with the machine fixture.

#include "machine_fixture.h"
