#pragma once

namespace testing_support {

// Process-start game globals and every scene in the router, as at launch.
void freshGame();

}  // namespace testing_support
