#include "engine/core/log.h"

int main() {
    engine::Log::Info("party-games: starting");
    return 0;
}
