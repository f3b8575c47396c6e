#include "battle_actor_fixture.h"
