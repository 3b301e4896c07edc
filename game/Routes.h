#pragma once

// Fills the router with every scene the game has.
void registerRoutes();
