#pragma once

// Every record type of the component files.
#include "records/club_record.h"
#include "records/name_record.h"
#include "records/nation_record.h"
#include "records/player_record.h"
#include "records/preferences_record.h"
#include "records/stadium_record.h"
#include "records/staff_record.h"
