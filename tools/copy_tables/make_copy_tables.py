#!/usr/bin/env python3
"""Writes the placements of the game's copied functions (guest/common/data/copies/).

The game repeats one function body in many room and battle overlays: a family of
copies, each at its section and guest address, differing in a few values of its own,
and counted ("112 copies in 110 overlays", "60 copies"). The placements are kept in
guest/common/data/copies/, one data file per family. This script reads them from the
address lists given on the command line, where the block under a family's heading gives
it once, with a table or lists of its copies and sentences that count them; it collects the
copies of every family it knows (FAMILIES below) and writes the family's file:

    COPY_ROW(section, guest address[, values...])       one per copy
    COPY_COUNT(kind, first, last, count, "statement")   one per count of the copies, in
                                                        words of its own ("32 copies")
    COPY_SIZE(bytes)                                    the guest code of each copy

    python3 tools/copy_tables/make_copy_tables.py --out guest/common/data/copies LIST...
    python3 tools/copy_tables/make_copy_tables.py --out guest/common/data/copies --check LIST...

It prints a review: per family the copies and the counts found, the statements that
count something other than the rows (with the reason), and the rooms that a table
names without a section and no table that pairs a room with its section resolves
(room_sections). It fails on a family it cannot find, a copy placed twice, a count its
own rows contradict, a room two tables give two sections, or a value it cannot read. With --check it writes nothing and fails when a kept file differs from what the
lists give.

The review ends with the gaps of the copied-function subsystems (CHECKED_SUBSYSTEMS):
each block of theirs that no family is read
from, and each copy placement (section and guest address) its own tables and placement
lists give that no family row holds, counted by place, never by a function's name. With --symbols FILE (the build's
guest_symbols.tsv) a placement the build registers as code of its own is no gap. With
--complete it fails on any gap. The output is reviewed and kept in the repository; the build never runs
this script (the build checks the counts against the rows itself).
"""

import argparse
import os
import re
import struct
import sys
import textwrap

HEX = r'0x[0-9A-Fa-f]+'

# The families this table knows: the body's name (the owner's name for the function),
# the heading of the block that gives it in the lists, how its copies are listed, and the
# columns of its table that are per-copy values (in the order of the body's record).
FAMILIES = [
    {'body': 'ScrollTexPanOffsetsEveryStep', 'heading': 'Texture-pan scrolling without intervals',
     'reader': 'address_lists', 'values': []},
    {'body': 'ScrollTexPanOffsets', 'heading': 'Texture-pan scrolling with step intervals',
     'reader': 'address_lists', 'values': []},
    {'body': 'RaiseAndBobItemEntity', 'heading': 'Item entity rise and bob', 'reader': 'address_lists',
     'values': []},
    {'body': 'TestItemKindFlag40', 'heading': 'Item kind-flag test', 'reader': 'address_lists', 'values': []},
    {'body': 'MonitorPlayerOrbiting', 'heading': 'Player orbit monitor', 'reader': 'section_items', 'values': []},
    {'body': 'WaitWhileGlobalEquals', 'heading': 'Wait while a global equals a value', 'reader': 'table',
     'values': ['global', 'width', 'value'], 'cells': {'global': 'address_in_text', 'width': 'signed_width'}},
    {'body': 'GetPlayerDistanceFromOrigin', 'heading': 'Player distance from the room origin', 'reader': 'table',
     'values': []},
    {'body': 'GetAButtonPressed', 'heading': 'Button press query', 'reader': 'table', 'address': '`getabuttonpressed`',
     'values': []},
    # Functions told once with their placements: the placements are the whole count.
    *[{'body': name, 'heading': "Waits on the player's position and action", 'reader': 'placements', 'values': []}
      for name in ('WaitUntilPlayerBelowMinus50', 'WaitUntilPlayerBelowMinus10', 'WaitUntilPlayerAtOrBelowMinus60',
                   'WaitUntilPlayerAtOrBelowMinus270', 'WaitUntilPlayerXAtLeast100', 'WaitUntilPlayerXAtLeast850')],
    {'body': 'WaitWhileActingOnListedFloor', 'heading': "Waits on the player's position and action",
     'reader': 'placements', 'values': ['listed colliders'],
     'section_values': r'section (\d+): from (' + HEX + r')'},
    *[{'body': name, 'heading': 'Enemy record lookups', 'reader': 'placements', 'values': []}
      for name in ('GetEnemyRecordOfNpc0', 'GetEnemyRecordOfNpc2', 'HasEnemyNpc1', 'HasEnemyNpc6',
                   'find_free_enemy_50_to_53', 'find_free_enemy_50_to_59', 'find_free_enemy_50_to_55')],
    *[{'body': name, 'heading': 'Flag and switch setters', 'reader': 'placements', 'values': []}
      for name in ('EnableEntityDrawFilter', 'DisableEntityDrawFilter', 'SetEquipmentByte0To1', 'ClearHammerLevel',
                   'SetPlayerDataByte0ATo1', 'SetCurrentPartnerTo1', 'ClearCurrentPartner',
                   'SetCurrentPartnerFromLocal', 'SetBattleRecordByte8BTo2', 'SetOwnerEnemyPendingState3',
                   'ClearGlobalFlag80', 'ClearGlobalFlag40000', 'SetGameStatusFlag4', 'SetGameStatusFlag8',
                   'SetGameStatusFlag10', 'ClearGameStatusFlag10', 'SetCamera0Flag1000', 'ClearCamera0Flag1000',
                   'SetCamera0SecondFlag1', 'ClearCamera0SecondFlag1', 'SetCamera0FieldOfView35',
                   'HoldCamera0BlendComplete', 'ClearScratchWord1', 'ClearScratchWord3', 'TurnOffSpriteLights7',
                   'TurnOffSpriteLights2')],
    # Each overlay's own flag word, named beside the function's effect.
    {'body': 'SetOverlayFlagWord', 'heading': 'Flag and switch setters', 'reader': 'placements',
     'values': ['flag word'], 'section_values': r'section (\d+): word (' + HEX + r')'},
    {'body': 'ClearOverlayFlagWord', 'heading': 'Flag and switch setters', 'reader': 'placements',
     'values': ['flag word'], 'section_values': r'(\d+): (' + HEX + r')[;)]'},
    *[{'body': name, 'heading': 'Local-word queries and transfers', 'reader': 'placements', 'values': []}
      for name in ('GetFloorCollider', 'GetCoinCount', 'GetCoinCountToLocal10', 'TestCollisionSlot18',
                   'TestFloorOrSlot4For64', 'TestFloorOrSlot4For28', 'GetAbilityKindToLocal9', 'GetAbilityKind',
                   'IsAbilityKind3InUse', 'IsAbilityKind8ToLocal9', 'IsAbilityKind9', 'IsAbilityKind6ToLocal1',
                   'IsAbilityKind6ToLocal9', 'IsCurrentPartner3', 'TestButtons8000Or4000',
                   'TestButtons8000Or4000ToLocal8', 'IsPlayerAction14Or16', 'GetEntryId',
                   'SetPlayerCameraHeadingFromLocal', 'SetPlayerMotionParams', 'StampPlayTimeA', 'StampPlayTimeB',
                   'IsWithinMinutesOfStampA', 'ArePointsWithin60', 'WrapCounter720AndScale')],
    {'body': 'GetOverlayWord', 'heading': 'Local-word queries and transfers', 'reader': 'placements',
     'values': ['overlay word'], 'section_values': r'sections? (\d+(?: and \d+)*): (' + HEX + r')'},
    # The values of each placement follow it in brackets.
    {'body': 'SetRoomWord', 'heading': 'Script values, waits and room words', 'reader': 'placements',
     'values': ['room word'], 'bracketed': True, 'counted': True},
    *[{'body': name, 'heading': 'Player and camera script values', 'reader': 'placements', 'values': []}
      for name in ('SetPlayerByte0D', 'SetPlayerYOnFloorCollider', 'GetPlayerAngles', 'SetCamera0FieldOfView',
                   'SetCamera0ControlParam', 'SetCurrentPartnerByte', 'SetSceneAlphaHalfword', 'SineTimes20',
                   'WatchPlayerHeightBandsLow', 'WatchPlayerHeightBandsHigh')],
    *[{'body': name, 'heading': 'Encounter, flag and item script values', 'reader': 'placements',
       'values': ['room table'], 'bracketed': True}
      for name in ('SetFlagForMatchingLocal0', 'SetEncounterBattleFromTable')],
    *[{'body': name, 'heading': 'Room utility functions', 'reader': 'placements', 'values': []}
      for name in ('step_toward_target_capped', 'SetLocalEffectColors')],
    {'body': 'FillRoomListWith128To218', 'heading': 'Room utility functions', 'reader': 'placements',
     'values': ['room list'], 'section_values': r'section (\d+): (' + HEX + r')[;.]'},
    *[{'body': name, 'heading': 'Effect and room-record setters', 'reader': 'placements', 'values': []}
      for name in ('SetEffectDataPosition04', 'SetEffectDataPosition38', 'SetEffectDataWord18', 'SetEffectDataWord38',
                   'SetEffectDataFloat10')],
    {'body': 'SetRoomRecordVector', 'heading': 'Effect and room-record setters', 'reader': 'placements',
     'values': ['x', 'y', 'z'], 'bracketed': True},
    # Each copy's row of the table after its Algorithms: the record, the offsets of its
    # position and scale, and the room's constant K.
    {'body': 'SetRoomRecordPositionLifted', 'heading': 'Effect and room-record setters', 'reader': 'placements',
     'values': ['record', 'position', 'scale', 'k'],
     'copy_values': r'\| (\d+) at (' + HEX + r') \| (' + HEX + r') \| \+(' + HEX + r'), \+' + HEX + r', \+' + HEX +
                    r' \| \+(' + HEX + r') \| (' + HEX + r') \|'},
    *[{'body': name, 'heading': 'Player, camera and point geometry', 'reader': 'placements', 'values': []}
      for name in ('SetCameraFieldOfView', 'SetPlayerSpriteRoll', 'GetPointAheadOfPlayer', 'SelectByHeading425Or325',
                   'SelectByHeading165Or70', 'SelectByHeading150Or95', 'TestPlayerPastLine', 'TestPointInSphere',
                   'GetPlayerDistanceToLocalPoint', 'SnapLocalPointToFloor', 'GetPointsAcrossCamera')],
    {'body': 'GetRoomEllipseOffsets', 'heading': 'Player, camera and point geometry', 'reader': 'placements',
     'values': ['d1', 'd2'], 'section_values': r'section (\d+): D1 at (' + HEX + r'), D2 at (' + HEX + r')'},
    *[{'body': name, 'heading': 'Model tint and blend colours', 'reader': 'placements', 'values': []}
      for name in ('DarkenRoomExceptGroup269', 'DarkenRoomExceptGroup156', 'DarkenRoomExceptGroup158',
                   'DarkenRoomExceptGroup138', 'FadeRoomDarknessExceptGroup', 'SetModelTintColorC')],
    {'body': 'FadeModelTintColorB', 'heading': 'Model tint and blend colours', 'reader': 'placements',
     'values': ['fade statics'],
     'section_values': r'(?:guest )?(' + HEX + r')(?: \([^)]*\))? in section (\d+)', 'value_first': True},
    *[{'body': name, 'heading': 'Room tattle-message selectors', 'reader': 'placements', 'values': []}
      for name in ('tattle_by_flag1556_190164', 'tattle_by_flag1556_190162', 'tattle_by_flag1556_190160',
                   'tattle_by_save_byte0_190119', 'tattle_by_save_byte0_1900F0', 'tattle_by_save_byte0_1900F2',
                   'tattle_by_save_byte0_19012B', 'tattle_by_save_byte0_19010F')],
    *[{'body': name, 'heading': 'One-call game, player and partner controls', 'reader': 'placements', 'values': []}
      for name in ('AddOneCoin', 'SetFadeStep10', 'SetFadeStep5', 'SetFadeStep1', 'SetAllModelsTintMode3',
                   'ChooseMapTransition4', 'SetStageFxTargetA2', 'LoseOneHp', 'SwitchToGameMode10', 'EndProxyNpc',
                   'SetPartnerFollowParam20')],
    *[{'body': name, 'heading': 'Encounter, flag and item script values', 'reader': 'placements', 'values': []}
      for name in ('CountLiveEnemies', 'GetItemTypeFlag80')],
    {'body': 'WanderTowardRoomTargets', 'heading': 'Script values, waits and room words', 'reader': 'placements',
     'values': ['target table'], 'bracketed': True},
    {'body': 'SetOrAddRoomVector', 'heading': 'Script values, waits and room words', 'reader': 'placements',
     'values': ['room x', 'room y', 'room z'], 'bracketed': True},
    *[{'body': name, 'heading': 'Script values, waits and room words', 'reader': 'placements', 'values': []}
      for name in ('WaitWhileScriptLive', 'WatchPlayerSavedHeight', 'TenthOfDifference')],
    # Each room's shear function calls its own room's shear builder; both read the room's K.
    {'body': 'ShearModel', 'heading': 'Model shear', 'reader': 'placements', 'values': ['shear builder'],
     'columns': ['`mtx_shear_x_by_y` at']},
    {'body': 'mtx_shear_x_by_y', 'heading': 'Model shear', 'reader': 'placements', 'values': ['k'],
     'columns': ['K at']},
    *[{'body': name, 'heading': 'Room fog set-ups', 'reader': 'placements', 'values': []}
      for name in ('TurnOnRoomFog', 'SetupDarkBlueFog', 'SetupBlackFog')],
    *[{'body': name, 'heading': 'Single-call script functions', 'reader': 'placements', 'values': []}
      for name in ('CloseCoinCounterNow', 'SyncStatusBarValues', 'ResetPartnerFollowParam', 'HideStatusBar',
                   'UnpinStatusBar', 'ResumeStatusBar', 'StopStatusBarBlinkB', 'UseMusicTrackVolumes0',
                   'AddStarPowerBar', 'PinStatusBar', 'SetPartnerFollowMode40', 'SuspendStatusBar',
                   'ResumePartnerActionScript', 'StartStatusBarBlinkB')],
    *[{'body': name, 'heading': 'Player stats, coins and status-bar script functions', 'reader': 'placements',
       'values': []}
      for name in (*[f'RefillAndSetStarPowerBars{n}' for n in range(1, 8)], 'RefillAllAndSetByte292To2',
                   'RefillAllAndSetByte292To1', 'ReleaseStatusBar', 'ReleaseStatusBarTimed', 'BlinkHpAndFp',
                   'StopBlinkHpAndFp', 'AddStarPower32', 'TakeHundredCoins', 'PayTenCoinsCountPlayA',
                   'PayTenCoinsCountPlayB', 'AdvanceIntroPage', 'SetGlobalFlag40000HideStatusBar')],
    *[{'body': name, 'heading': 'Screen overlay fades', 'reader': 'placements', 'values': []}
      for name in ('FadeInGreyFrontOverlay', 'FadeInFrontOverlayBy10', 'FadeInFrontOverlayBy16',
                   'FadeOutFrontOverlayBy10', 'FadeOutFrontOverlayBy16', 'SuspendStatusBarAndDarkenBack')],
    *[{'body': name, 'heading': 'Room load callbacks', 'reader': 'placements', 'values': []}
      for name in ('room_init_sprite_set_1', 'room_init_sprite_set_2', 'room_init_sprite_set_3')],
    {'body': 'UseRoomMessageImageTable', 'heading': 'Message image set-up', 'reader': 'placements',
     'values': ['image table'], 'section_values': r'section (\d+) at (' + HEX + r')'},
    # Placements whose room data no list gives: stand-ins (guest/stand_in.h) under the
    # function's own name in its block, one row a placement; a placement whose data comes to
    # be known moves its row into the family of the function itself.
    *[{'body': f'{name}_stand_in', 'name': name, 'heading': 'Room load callbacks', 'reader': 'placements',
       'values': [], 'stand_in': reason}
      for name, reason in (
          *[(name, "the room's replacement asset names are strings of its own data at addresses not known")
            for name in ('room_init_sprite_set_1_and_asset_names', 'room_init_sprite_set_2_and_asset_names',
                         'room_init_asset_names')],
          *[(name, "the room's background name is a string of its own data at an address not known")
            for name in ('room_init_background_for_entry_4', 'room_init_background_for_entry_3')])],
    *[{'body': f'{name}_stand_in', 'name': name, 'heading': 'Message image set-up', 'reader': 'placements',
       'values': [], 'stand_in': "the room's asset name, image buffer and image record are room data at addresses "
                                 'not known'}
      for name in ('LoadMessageImage150x105', 'UseMessageImage32', 'UseMessageImage48')],
    # One function at two places under two names; its statics are a column per section.
    {'body': 'hos_05_UpdateIntroMessages', 'heading': 'Story-book intro messages', 'reader': 'placements',
     'values': ['state', 'alpha', 'entry', 'timer'],
     'section_rows': ['state', 'caption alpha', 'pointer to the current list entry', 'hold or pause timer']},
    *[{'body': name, 'heading': 'One-argument forwarding script functions', 'reader': 'placements', 'values': []}
      for name in ('RequestPartnerChange', 'SetStageOverlayMode', 'CheckNpcById', 'DestroyHudElementById',
                   'SetLinkedEntityContentDone')],
    *[{'body': name, 'heading': 'Player and partner placement', 'reader': 'placements', 'values': []}
      for name in ('MovePlayerAlongSegment', 'SnapPlayerToFloor', 'TestPlayerPushingCollider')],
    *[{'body': name, 'heading': 'Point tests and enemy actions', 'reader': 'placements', 'values': []}
      for name in ('GetAngleBetweenPoints', 'TestPlayerActionNearPoint', 'GetPlayerDistanceBand',
                   'ai_pause_start_face_270')],
    *[{'body': name, 'heading': 'Player, partner and NPC movement functions', 'reader': 'placements', 'values': []}
      for name in ('PushAlongXOnColliders', 'PushAlongXOnCollider', 'GetColliderBelowPartner',
                   'WaitForPartnerNpcFlag1000', 'BobOwnerNpcSlow', 'BobOwnerNpcFast', 'SetNpcShadowScale',
                   'DisableOwnerNpcShadow', 'GetYawBetweenLocalPoints', 'RecordOwnerNpcTrail',
                   'StepOwnerNpcAlongTrail')],
    {'body': 'WaitForButtonPress', 'heading': 'Button press wait', 'reader': 'table', 'values': ['button mask']},
    {'body': 'SwapLocalsWithSaved', 'heading': 'Script local-variable stash', 'reader': 'table',
     'address': 'function', 'values': ['Stash word']},
    {'body': 'GetBaseRecordWord', 'heading': 'Item name reader', 'reader': 'table', 'values': []},
    {'body': 'flying_ai_roam_step', 'heading': 'Flying roam step', 'reader': 'table',
     'values': ['Fixed-level climb factor', 'Floor climb factor']},
    {'body': 'mtx_f_shear_xz_by_y', 'heading': 'Shear matrix builder', 'reader': 'section_lists', 'values': []},
    # Each copy calls the shear builder's copy 0x70 bytes before it in its own section.
    {'body': 'ShearModelAboutHeight', 'heading': 'Shearing a model about a pivot height',
     'reader': 'section_lists', 'values': [], 'from_address': [('shear builder', -0x70)]},
    {'body': 'FillRoomWordList', 'heading': 'Room word list', 'reader': 'table', 'address': 'function',
     'values': ['`room_word_list`']},
    {'body': 'FillRoomHighWordList', 'heading': 'Room high word list', 'reader': 'table', 'address': 'function',
     'values': ['`room_high_word_list`']},
    {'body': 'CopyArgsToLocals', 'heading': 'Script argument copy', 'reader': 'table', 'address': '`copyargstolocals`',
     'values': []},
    # Two variants that read the three tuning values at offsets of their own (a table of
    # fields by variant), each variant's copies by section in a second table.
    {'body': 'ai_pursue_start', 'heading': 'Pursue-start AI state handler', 'reader': 'pair_lists',
     'values': ['pursuit speed', 'turn limit', 'pursuit frames'], 'variants': True},
    *[{'body': name, 'heading': heading, 'reader': 'pair_lists', 'values': []}
      for name, heading in (('ai_alert_hop_step', 'Alert-hop step AI state'),
                            ('ai_countdown_to_roam', 'Countdown-to-roam AI state'))],
    # A table of each function's copies by section, ROM offsets in brackets; the counts
    # of the sentences that name the function.
    {'body': 'TriggerRumble', 'heading': 'Rumble and shimmer-burst script functions', 'reader': 'section_tables',
     'values': [], 'only_column': True, 'own_counts': [
         (r'`TriggerRumble` has (\d+) copies in (\d+) battle areas, up to (\w+) of them in one area',
          # 'up to five' bounds the copies of an area; it names no number of areas that hold five.
          lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[2])),
                     ('kSectionsHolding', count_word(m[3]) + 1, 0, 0)])]},
    *[{'body': name, 'heading': 'Rumble and shimmer-burst script functions', 'reader': 'section_tables',
       'values': [], 'own_counts': [
           (r'The two shimmer functions always come as a pair, [^.]* in (\d+) battle areas',
            lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name in ('SpawnStarsShimmerBurst', 'SpawnStarsShimmerBurstAlt')],
    # Two handlers in the same twelve rooms: the look-around start's next state by the
    # sections of its variant, the countdown's divisor after each copy's address.
    {'body': 'ai_look_around_start', 'heading': 'Look-around start and return countdown AI states',
     'reader': 'pair_lists', 'values': ['next state stored'], 'section_table': 'copies (sections)',
     'size_pattern': r'(\d+) bytes \(`ai_look_around_start`\)', 'own_counts': [
         (r'`ai_look_around_start`, (\d+) copies', lambda m: [('kCopies', 0, 0, int(m[1]))]),
         (r'both families are present in the same (\w+) room overlays, one copy each',
          lambda m: [('kSections', 0, 0, count_word(m[1])), ('kSectionsHolding', 2, 0, 0)])]},
    {'body': 'ai_countdown_to_return', 'heading': 'Look-around start and return countdown AI states',
     'reader': 'pair_lists', 'values': ['divisor'], 'pairs': r'\(section: function address, divisor address\)',
     'size_pattern': r'(\d+) bytes \(`ai_countdown_to_return`\)', 'own_counts': [
         (r'`ai_countdown_to_return`, (\d+) copies', lambda m: [('kCopies', 0, 0, int(m[1]))]),
         (r'both families are present in the same (\w+) room overlays, one copy each',
          lambda m: [('kSections', 0, 0, count_word(m[1])), ('kSectionsHolding', 2, 0, 0)])]},
    # Instances of a pair, each row with the instance's two words.
    *[{'body': name, 'heading': 'Posted room value', 'reader': 'section_tables',
       'values': ['`posted_value_ready`', '`posted_value`'],
       'own_counts': [(r'Sections (\d+) \(\w+\) and (\d+) hold two instances each and section (\d+) \(\w+\) three',
                       lambda m: [('kInSection', int(m[1]), 0, 2), ('kInSection', int(m[2]), 0, 2),
                                  ('kInSection', int(m[3]), 0, 3), ('kSectionsHolding', 2, 0, 3),
                                  ('kSectionsHolding', 4, 0, 0)])]}
      for name in ('WaitForPostedValue', 'PostValue')],
    # A table of rooms per function or pair, the pair's word in a column of its own.
    {'body': 'StoreNpcCollisionHeight', 'heading': 'NPC field accessors', 'reader': 'section_tables', 'values': [],
     'own_counts': [(r'Copies of `StoreNpcCollisionHeight`: (\d+), in (\d+) rooms \(sections (\d+) and (\d+) hold two '
                     r'each, section (\d+) three\)',
                     lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[2])),
                                ('kInSection', int(m[3]), 0, 2), ('kInSection', int(m[4]), 0, 2),
                                ('kInSection', int(m[5]), 0, 3), ('kSectionsHolding', 2, 0, 3),
                                ('kSectionsHolding', 4, 0, 0)])]},
    *[{'body': name, 'heading': 'NPC field accessors', 'reader': 'section_tables', 'values': ['`saved_npc_animation`'],
       'own_counts': [(r'Copies of the pair: (\d+) pairs, in (\d+) rooms \(section (\d+) holds two\)',
                       lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[2])),
                                  ('kInSection', int(m[3]), 0, 2), ('kSectionsHolding', 2, 0, 1)])]}
      for name in ('SetNpcAnimationSavingOld', 'RestoreSavedNpcAnimation')],
    # Two functions at one address each in every item overlay, with the overlay's word of
    # a table of sections.
    *[{'body': name, 'heading': 'Coin refund on item use', 'reader': 'address_and_table', 'at': at,
       'values': ['`item_refund_hud_id`'], 'size_pattern': r'`' + name + r'`: native script function, (\d+) bytes',
       'own_counts': [(r'In every one of the (\d+) item overlays', lambda m: [('kCopies', 0, 0, int(m[1])),
                                                                              ('kSections', 0, 0, int(m[1]))])]}
      for name, at in (('GiveItemRefund', r'`GiveItemRefund` is registered at guest (' + HEX + r')'),
                       ('RemoveItemRefundHud', r'`RemoveItemRefundHud` directly behind it at guest (' + HEX + r')'))],
    # Each function's item of copies ('- `Name`, 25 copies (section, guest address): 426
    # 0x80240344; 218 0x80218180 (battle area); ...'); its family's size in a table cell.
    *[{'body': name, 'heading': 'Entity and item-entity position script functions', 'reader': 'line_pairs',
       'values': [], 'size_pattern': r'`' + name + r'` \| (?:reader|writer), (\d+) \|',
       'own_counts': [(r'`' + name + r'`, (\d+) copies', lambda m: [('kCopies', 0, 0, int(m[1]))])]}
      for name in ('ReadEntityPosition', 'ReadItemEntityPosition', 'WriteEntityPosition', 'WriteItemEntityPosition')],
    # The move overlays' set-up functions: one at one address in the sections of a table,
    # a pair by a table with a column of each's addresses, a pair of copies with their words.
    {'body': 'SetMoveTimeFromDistance', 'heading': 'Move timing and action-command queries',
     'reader': 'one_address_table', 'values': [], 'own_counts': [
         (r'`SetMoveTimeFromDistance` \((\d+) copies, all at', lambda m: [('kCopies', 0, 0, int(m[1])),
                                                                         ('kSections', 0, 0, int(m[1]))])]},
    *[{'body': name, 'heading': 'Move timing and action-command queries', 'reader': 'section_tables', 'values': [],
       'own_counts': [(r'`GetActionCommandMode` and `CheckActionCommandAutoSuccess` \((\d+) copies each, one pair per '
                       r'overlay', lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name in ('GetActionCommandMode', 'CheckActionCommandAutoSuccess')],
    {'body': 'RollChanceAgainstTarget', 'heading': 'Move timing and action-command queries', 'reader': 'table',
     'values': ['Move chance word'], 'own_counts': [
         (r'`RollChanceAgainstTarget` \((\d+) copies;', lambda m: [('kCopies', 0, 0, int(m[1]))])]},
    # A group of two functions, one row of a table per group.
    *[{'body': name, 'heading': 'Moving effect spawn and actor type test', 'reader': 'section_tables',
       'values': [], 'size_pattern': r'`' + name + r'` \(native script function, (\d+) bytes', 'own_counts': [
           (r'(\w+) battle-area overlays \(sections [\d, and]+, all loaded',
            lambda m: [('kSections', 0, 0, count_word(m[1]))]),
           (r'up to (\w+) times in section (\d+)\), (\d+) times in all',
            lambda m: [('kInSection', int(m[2]), 0, count_word(m[1])), ('kCopies', 0, 0, int(m[3])),
                       ('kSectionsHolding', count_word(m[1]) + 1, 0, 0)])]}
      for name in ('SpawnMovingEffect12', 'CheckActorTypeGroup')],
    # Two readers in one table of battle areas, a column of each's addresses.
    *[{'body': name, 'heading': 'Part defence and equipment-level readers', 'reader': 'section_tables',
       'values': [], 'own_counts': [
           (r'The (\w+) copies of each function behave alike', lambda m: [('kCopies', 0, 0, count_word(m[1]))]),
           (r'a shared unit of battle areas ((?:\d+, )*\d+ and \d+)',
            lambda m: [('kSections', 0, 0, len(re.findall(r'\d+', m[1])))])]}
      for name in ('GetPartBaseDefense', 'GetEquipmentLevels')],
    # A builder and a script function once per source file, a row per file with the
    # builder's phase array.
    *[{'body': name, 'heading': 'Stage vertex colour wave and bob offset', 'reader': 'table', 'address': address,
       'values': values, 'own_counts': [
           (r'so (\w+) copies of each function', lambda m: [('kCopies', 0, 0, count_word(m[1]))]),
           (r'(\w+) battle-area overlays \(guest sections [\d, and]+, all loaded',
            lambda m: [('kSections', 0, 0, count_word(m[1]))]),
           (r'(\w+) files in each of sections (\d+) and (\d+), (\w+) in each of sections (\d+) and (\d+)',
            lambda m: [('kInSection', int(m[2]), 0, count_word(m[1])), ('kInSection', int(m[3]), 0, count_word(m[1])),
                       ('kInSection', int(m[5]), 0, count_word(m[4])), ('kInSection', int(m[6]), 0, count_word(m[4]))])]}
      for name, address, values in (('appendGfx_vertex_color_wave', 'builder guest address', ['Phase array']),
                                    ('GetBobOffset', '`getboboffset` guest address', []))],
    # Three functions of one room unit, a column of each's cartridge offset and guest
    # address, with the room's menu table.
    *[{'body': name, 'heading': 'Partner choice popup menu', 'reader': 'table', 'address': f'`{name.lower()}`',
       'address_cell': 'guest_after_offset', 'values': values,
       'cells': {'`partner_level_within_limit`': 'guest_after_offset'},
       'size_pattern': r'`' + name + r'`[^(`]*\((\d+) bytes',
       'own_counts': [(r'(\w+) room overlays carry one shared room unit',
                       lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for name, values in (('partner_level_within_limit', []),
                           ('HasPartnerWithinLevelLimit', ['`partner_level_within_limit`']),
                           ('ShowPartnerChoiceMenu', ['`partner_level_within_limit`', '`RoomPartnerMenuTable`']))],
    # Two functions of the rooms' reflection unit, a column of each with the functions
    # they register.
    *[{'body': name, 'heading': 'Reflection set-up', 'reader': 'table', 'address': f'`{name.lower()}`',
       'values': values, 'own_counts': [
           (r'The (\d+) rooms of area pra that carry the reflection functions',
            lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name, values in (('EnablePlayerFloorReflection', ['`queue_player_floor_reflection`']),
                           ('EnablePartnerReflection', ['`keep_partner_floor_wall_reflection`',
                                                        '`keep_partner_floor_reflection`',
                                                        '`keep_partner_wall_reflection`']))],
    *[{'body': name, 'heading': heading, 'reader': 'table', 'values': [],
       'own_counts': [(r'that (\d+) room overlays of area pra carry, each in its own copy',
                       lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name, heading in (('draw_player_floor_reflection', 'Floor reflection drawing'),
                            ('draw_player_wall_reflection', 'Wall reflection drawing'))],
    {'body': 'draw_player_floor_reflection_with_afterimage', 'heading': 'Floor reflection with afterimage',
     'reader': 'table', 'values': [],
     'own_counts': [(r'in the (\d+) rooms of area pra that carry it',
                     lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]},
    # The floor mirror's queue function, a row per room with the two draw functions it queues.
    {'body': 'queue_player_floor_reflection', 'heading': 'Floor reflection queueing', 'reader': 'table',
     'address': 'function', 'values': ['draw function, flag 0x20000 clear', 'draw function, flag 0x20000 set'],
     'own_counts': [(r'in the (\d+) rooms of area pra that carry the reflection functions',
                     lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]},
    # The wall mirror's queue function and its two mappers, a column of each with the
    # draw function the queue function queues.
    *[{'body': name, 'heading': 'Wall reflection queueing and facing', 'reader': 'table',
       'address': f'`{name.lower()}`', 'values': values, 'own_counts': [
           (r'Each of the (\d+) room overlays of area pra with reflection functions',
            lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name, values in (('anim_id_to_front', []), ('anim_id_to_back', []),
                           ('queue_player_wall_reflection', ['`anim_id_to_front`', '`anim_id_to_back`',
                                                             'draw function queued']))],
    # One row per item overlay, with its reel record's fields.
    {'body': 'draw_item_reel_box', 'heading': 'Item reel box', 'reader': 'table',
     'values': ['N', 'icon list', 'state', 'scroll'], 'size_pattern': r'guest size (\d+) bytes each',
     'own_counts': [(r'(\w+) item overlays \(guest sections (\d+) and (\d+)',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1])),
                                ('kInSection', int(m[2]), 0, 1), ('kInSection', int(m[3]), 0, 1)])]},
    {'body': 'SetOwnActorAdjustBytes', 'heading': 'Own-actor status offsets', 'reader': 'section_address_lists',
     'values': [], 'size_pattern': r'Copies, all (\d+) bytes'},
    {'body': 'CosineBlendValue', 'heading': 'Cosine blend between two values', 'reader': 'table', 'values': []},
    # The ranged attack's four states and its aim routine, a column of each in one table of
    # rooms; the aim routine with its room's two constants, the two wind-up states with
    # their room's aim routine.
    *[{'body': name, 'heading': 'Ranged attack: attack states', 'reader': 'table', 'address': f'`{name}`',
       'values': values, 'size_pattern': r'guest code sizes of ' + r'(?:\d+(?:, | and ))' * place + r'(\d+)',
       'own_counts': [
           (r'(\w+) room overlays hold one copy of each',
            lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for place, (name, values) in enumerate((
          ('ranged_ai_pick_projectile', ['facing split', 'aim cone']),
          ('ranged_ai_windup_start', ['`ranged_ai_pick_projectile`']),
          ('ranged_ai_windup_step', ['`ranged_ai_pick_projectile`']),
          ('ranged_ai_recover_start', []),
          ('ranged_ai_watch_projectile', [])))],
    # Three variants of one source, one table of their copies with a column naming each
    # row's function; the six overlays that the block counts hold the three together.
    *[{'body': name, 'heading': 'Item-slot count query', 'reader': 'table', 'values': [], 'row_of': 'function',
       'uncounted': 'only the six overlays of the three variants together are counted, never the copies of one'}
      for name in ('GetUsedItemSlots', 'GetFreeItemSlots', 'GetFreeItemSlotsToLocal1')],
    # Four functions carried as one unit by two rooms, one table of their copies; the
    # three random ones with the room's side angle.
    *[{'body': name, 'heading': 'Effect 0x0F spawns', 'reader': 'table', 'values': values, 'row_of': 'function',
       'own_counts': [(r'(\w+) rooms of the hos area \(guest sections (\d+) and (\d+)\) carry as one unit',
                       lambda m: [('kSections', 0, 0, count_word(m[1])), ('kInSection', int(m[2]), 0, 1),
                                  ('kInSection', int(m[3]), 0, 1)])]}
      for name, values in (('SpawnEffect0FFromArgs', []), ('SpawnFallingEffectFar', ['side angle']),
                           ('SpawnFallingEffectNear', ['side angle']), ('SpawnFallingEffectAtPlayer', ['side angle']))],
    # A hook's registration and its draw function, a column of each in one table of rooms
    # with the room's two statics.
    *[{'body': name, 'heading': 'Town-room front-UI effect hook', 'reader': 'table', 'address': f'`{name.lower()}`',
       'values': values, 'size_pattern': r'`' + name + r'` (\d+) bytes',
       'own_counts': [(r'Each of the (\d+) room overlays \(guest sections [\d, and]+\) carries one copy of each '
                       r'function', lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name, values in (('front_ui_effect_draw', ['`front_ui_effect_mode`']),
                           ('AddFrontUiEffectHook', ['`front_ui_effect_draw`', '`front_ui_hook_id`']))],
    *[{'body': name, 'heading': 'Town-room owner-NPC render callback and endless wait', 'reader': 'table',
       'address': f'`{name.lower()}`', 'values': values, 'size_pattern': r'`' + name + r'` (\d+) bytes',
       'own_counts': [(r'Each of the (\d+) room overlays \(guest sections [\d, and]+\) carries one copy of each '
                       r'function', lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name, values in (('SetOwnerNpcRenderCallback', ['`npc_flag_block_render_callback`']),
                           ('IdleOwnerNpcForever', []), ('npc_flag_block_render_callback', []))],
    # A script function and the display-list walk it calls, a column of each in one table
    # of rooms with the room's table of vertex slots.
    *[{'body': name, 'heading': 'Model surface normal', 'reader': 'table', 'address': f'`{name.lower()}`',
       'values': values, 'size_pattern': r'every copy of `' + name + r'` (?:is )?(\d+) bytes',
       'own_counts': [(r'(\w+) room overlays of the mim area include \(sections [\d, and]*\d',
                       lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for name, values in (('display_list_triangle_normal', ['`vertex_slot_table`']),
                           ('GetModelSurfaceNormal', ['`display_list_triangle_normal`']))],
    {'body': 'ai_pause_start', 'heading': 'Shared NPC pause start handler', 'reader': 'table', 'values': []},
    {'body': 'GetPointBesidePlayer', 'heading': 'Point beside the player', 'reader': 'table', 'values': []},
    {'body': 'GetPointAheadOfPartner', 'heading': 'Point ahead of the partner', 'reader': 'table', 'values': []},
    # The alpha word of a routine placed once is its row's cell; the copies of the second
    # routine each name their own.
    *[{'body': name, 'heading': 'Display-list alpha routines and the fade state machine', 'reader': 'placements',
       'values': ['alpha word'], 'value_first': True,
       'section_values': r'`' + name + r'` \|[^|]*\|[^|]*\| (' + HEX + r') \| (\d+) at'}
      for name in ('dl_prim_alpha_combine_a', 'dl_prim_alpha_combine_c')],
    {'body': 'dl_prim_alpha_combine_b', 'heading': 'Display-list alpha routines and the fade state machine',
     'reader': 'placements', 'values': ['alpha word'], 'copy_values': r'(\d+) at (' + HEX + r') uses (' + HEX + r')'},
    {'body': 'dl_prim_alpha_combine_b_shared', 'heading': 'Display-list alpha routines and the fade state machine',
     'reader': 'placements', 'values': []},
    *[{'body': name, 'heading': 'Display-list alpha routines and the fade state machine', 'reader': 'placements',
       'values': ['fade record'], 'section_values': r'[Ss]ection (\d+): (' + HEX + r')'}
      for name in ('fade_step_and_set_dl_hold50', 'fade_step_and_set_dl_hold20')],
    {'body': 'sample_spline_path_3x', 'heading': 'Spline path sampling and its draw hook', 'reader': 'placements',
     'values': []},
    {'body': 'queue_curve_draw_task', 'heading': 'Spline path sampling and its draw hook', 'reader': 'placements',
     'values': ['draw routine'], 'bracketed': True},    *[{'body': name, 'heading': 'Item, effect, NPC and encounter script functions', 'reader': 'placements',
       'values': []}
      for name in ('SetItemEntityScale06', 'SetItemEntityScale08', 'EnableItemEntityOpacity', 'SetEffectDataPosition8',
                   'SetEffectDataPosition4', 'CopyNpcCollisionSize', 'SetEncounterBattleByZeroCount',
                   'SetEncounterStageByPlayerArea')],
    # Each registering copy names its room's draw callback, the function right after it.
    *[{'body': name, 'heading': 'Room render hooks and hook callbacks', 'reader': 'placements',
       'values': ['draw callback'], 'bracketed': True}
      for name in ('AddRoomWorldDrawHook', 'AddRoomFrontUIDrawHook')],
    *[{'body': name, 'heading': 'Effect-spawning script functions', 'reader': 'placements', 'values': []}
      for name in ('SpawnPersistentEffect82Kind1', 'SpawnPersistentEffect82Kind0', 'SpawnEffect45Particles',
                   'SpawnEffect01AtPoint', 'SpawnSparklesKindAt', 'SpawnEffect1AAt', 'SpawnEffect19WithBuiltinScript',
                   'SpawnEffect23At', 'SpawnFireFlowerAt', 'SpawnEffect3DKeepHandle', 'StopEffectRespawn')],
    *[{'body': name, 'heading': 'Positional and looping sounds of rooms', 'reader': 'placements', 'values': []}
      for name in ('SetLoopingSoundPosition194', 'SetLoopingSoundPosition52', 'SetLoopingSoundPosition9E',
                   'SetLoopingSoundPositionIf185', 'SetLoopingSoundPositionIf168', 'SetLoopingSoundPositionIf4E',
                   'TrackLoopingSound23DOnNpc1', 'ai_teleport_to_player_with_sound')],
    {'body': 'entity_bounce_step', 'heading': 'Positional and looping sounds of rooms', 'reader': 'placements',
     'values': ['bounce table'], 'bracketed': True},
    *[{'body': name, 'heading': 'Entity script functions', 'number': '56.109', 'reader': 'placements', 'values': []}
      for name in ('SetEntityFlag100000', 'MarkEntityForRemoval', 'SetEntityPositionInt', 'SetEntityPositionFromLocals',
                   'SetEntityDataByte30', 'StartEntityAnimatorScript', 'StartGlobalWordEntityAnimatorScript',
                   'StartEntity0AnimatorScript')],
    # The room constant K of each grow-and-spin copy, by its section.
    *[{'body': name, 'heading': 'Entity script functions', 'number': '56.109', 'reader': 'placements', 'values': ['k'],
       'section_values': r'section (\d+): (?:high word at guest )?(' + HEX + r')(?:,| and)'}
      for name in ('GrowSpinEntity', 'GrowSpinEntityQuarter')],
    {'body': 'hook_update_room_animator', 'heading': 'Room render hooks and hook callbacks', 'reader': 'placements',
     'values': ['animator id word'], 'section_values': r'model-animator id \(section (\d+), guest (' + HEX + r')\)'},
    {'body': 'hook_draw_room_hud_element', 'heading': 'Room render hooks and hook callbacks', 'reader': 'placements',
     'values': ['HUD element id word'], 'section_values': r'HUD element id \(section (\d+), guest (' + HEX + r')\)'},
    *[{'body': name, 'heading': 'Reflections and room render tasks', 'reader': 'placements', 'values': [what],
       'bracketed': True} for name, what in (('RemoveStoredRenderHook', 'hook id word'),
                                             ('FreeStoredEffect', 'effect word'))],
    *[{'body': name, 'heading': 'Reflections and room render tasks', 'reader': 'placements',
       'values': ['draw function'], 'bracketed': True}
      for name in ('queue_room_draw_task', 'queue_room_draw_task_mode13', 'queue_npc0_wall_reflection',
                   'queue_npc5_wall_reflection')],
    # The player's mirror hooks of two rooms share their names with another pair of bodies
    # (the mirror rooms' hooks that also animate a sprite slot): these are their own.
    *[{'body': body, 'name': name, 'heading': 'Reflections and room render tasks', 'reader': 'placements',
       'values': ['draw function'], 'bracketed': True}
      for body, name in (('queue_player_wall_reflection_task', 'queue_player_wall_reflection'),
                         ('queue_player_floor_reflection_task', 'queue_player_floor_reflection'))],
    {'body': 'draw_player_sprite_at_npc', 'heading': 'Reflections and room render tasks', 'reader': 'placements',
     'values': []},
    {'body': 'RestartPartnerFollow', 'heading': 'Player and partner placement', 'reader': 'placements',
     'values': ['counter word'], 'bracketed': True},
    # The same restart beside the player, whose rooms' counter words no list places: the
    # program counts its calls for each load of the room's section, so its rows hold no value.
    {'body': 'RestartPartnerFollowAtOffset', 'heading': 'Player, partner and NPC movement functions',
     'reader': 'placements', 'values': []},
    *[{'body': name, 'heading': 'Ring and crossing NPCs', 'reader': 'placements', 'values': []}
      for name in ('InitRingNpc', 'LinkNpcToNpcZero', 'clear_ring_npcs_effect_param', 'StepCrossingNpc',
                   'StepCrossingNpcNear', 'GetRingPointTowardPlayer', 'update_ring_npcs_imgfx_p255',
                   'update_ring_npcs_imgfx_p0')],
    # Each function's line of copies ('`Name`, present in 26 overlays: 656 0x80240E84; ...'),
    # counted by that line and by its row of the table of what differs; its shape's size.
    *[{'body': name, 'heading': 'One-line script functions and mirror hooks', 'reader': 'present_lists',
       'values': [], 'size_pattern': size}
      for names, size in ((('mirror_partner_both_hook', 'mirror_partner_floor_hook', 'mirror_partner_wall_hook'),
                           r'each mirror hook (\d+) bytes'),
                          (('SpawnEffect82Kind0', 'SpawnEffect82Kind1'), r'each effect 0x82 starter (\d+)'),
                          (('ReadSelectedMove', 'ReadPlayerFloorCollider', 'ReadPlayerWallCollider',
                            'ReadPlayerProxyNpcKind', 'ReadPartnerAbilityKind'), r'each global reader (\d+)'),
                          (('TestOwnerIsEncounterEnemy',), r'`TestOwnerIsEncounterEnemy` (\d+)'))
      for name in names],
    # The builders' rows give each placement's phase word (and the pulse its base D).
    {'body': 'pulse_scale_builder', 'heading': 'Display-list animation, camera roll and model shadow',
     'reader': 'placements', 'values': ['phase word', 'pulse base'],
     'copy_values': r'\| `pulse_scale_builder` \| (\d+) at (' + HEX + r') \| (' + HEX + r') \| D at (' + HEX + r') \|'},
    *[{'body': name, 'heading': 'Display-list animation, camera roll and model shadow', 'reader': 'placements',
       'values': ['phase word'],
       'copy_values': r'\| `' + name + r'` \| (\d+) at (' + HEX + r') \| (' + HEX + r') \| vertex copy \d \|'}
      for name in ('vertex_colour_wave_copy0', 'vertex_colour_wave_copy2')],
    {'body': 'AttachShadowToModel', 'heading': 'Display-list animation, camera roll and model shadow',
     'reader': 'placements', 'values': []},
    {'body': 'SpinCameraRoll', 'heading': 'Display-list animation, camera roll and model shadow',
     'reader': 'placements', 'values': ['end angle'],
     'copy_values': r'\| `SpinCameraRoll` \| (\d+) at (' + HEX + r') \| none \| end angle: double at (' + HEX + r') \|'},
    # Subsystem 46: the star-power moves' block, the direction pair, the model test and the item pair.
    *[{'body': name, 'heading': 'Star-power move effect functions', 'reader': 'function_address_table',
       'values': [], 'size_pattern': r'\| `' + name + r'` \| ' + HEX + r' \| (\d+) \|', 'own_counts': [
           (r'Every one of the sections ((?:\d+, )*\d+ and \d+) holds one copy of each function',
            lambda m: [('kCopies', 0, 0, len(re.findall(r'\d+', m[1]))),
                       ('kSections', 0, 0, len(re.findall(r'\d+', m[1])))])]}
      for name in ('SpawnLargeSparklesAt', 'SpawnStarsShimmerAt', 'SpawnSparklesAt', 'SpawnEffect72At',
                   'RaiseStageTint', 'SetPartnerAnimFromTable', 'SetNpc100CollisionSize')],
    *[{'body': name, 'heading': 'Direction angle between two points', 'reader': 'section_tables',
       'values': values, 'size_pattern': r'`' + name + r'` \((?:plain guest|native script) function, (\d+) bytes',
       'own_counts': [(r'The (\w+) battle-area overlays \(sections [\d, and]+, all loaded',
                       lambda m: [('kSections', 0, 0, count_word(m[1]))]),
                      (r'hold (\d+) pairs in all', lambda m: [('kCopies', 0, 0, int(m[1]))])]}
      for name, values in (('vector_angle_degrees', ['`degree_sine_table`']),
                           ('GetAngleToPointFromYAxis', ['`vector_angle_degrees`']))],
    {'body': 'IsModelInsideAnyActor', 'heading': 'Model-inside-actor test', 'reader': 'table', 'values': [],
     'size_pattern': r'`IsModelInsideAnyActor` \(native script function, ([\d,]+) bytes', 'own_counts': [
         (r'sections (\d+), (\d+) and (\d+) \(all loaded at guest 0x80218000\) each hold the function (\w+) times',
          lambda m: [('kSections', 0, 0, 3)] + [('kInSection', int(m[i]), 0, count_word(m[4])) for i in (1, 2, 3)]),
         (r'all (\w+) are identical instruction for instruction', lambda m: [('kCopies', 0, 0, count_word(m[1]))])]},
    *[{'body': name, 'heading': 'Item entity placement and partner status countdown', 'reader': 'section_tables',
       'values': [], 'size_pattern': r'`' + name + r'` \(native script function, (\d+) bytes', 'own_counts': [
           (r'(\w+) battle item overlays \(sections ((?:\d+, )*\d+ and \d+), all loaded',
            lambda m: [('kSections', 0, 0, count_word(m[1])), ('kCopies', 0, 0, len(re.findall(r'\d+', m[2])))])]}
      for name in ('PlaceItemEntityAt', 'ReducePartnerStatusTurns')],
    # Subsystem 46: the dupleshade kit, an arc jump, an effect record driver and small functions.
    {'body': 'ArcJumpToGoal', 'heading': 'Dupleshade kit: arc jump to the movement goal', 'reader': 'table',
     'address': 'guest address of the copy', 'values': ['base of `dupleshade_double_table`'],
     'size_pattern': r'the same guest code \((\d+) bytes\)', 'own_counts': [
         (r'a family of (\w+) copies with the same guest code \(\d+ bytes\), one in each overlay',
          lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    {'body': 'RunDupleshadeFx', 'heading': 'Dupleshade kit: effect record driver', 'reader': 'table',
     'address': 'guest address of the copy',
     'values': ['actor word that holds the record', '`dupleshade_double_table` entry 9'],
     'cells': {'actor word that holds the record': 'leading_offset'},
     'size_pattern': r'the same guest code \((\d+) bytes\)', 'own_counts': [
         (r'a family of (\w+) copies with the same guest code',
          lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    *[{'body': name, 'heading': 'Dupleshade kit: small script functions', 'reader': 'function_section_columns',
       'values': values, 'section_value_row': 'word that holds the `DupleshadeFxRecord` address',
       'size_pattern': r'\| `' + name + r'` \| (\d+) bytes \|', 'own_counts': [
           (r'Entry points \(guest addresses\) in the (\w+) overlays',
            lambda m, name=name: [('kSections', 0, 0, count_word(m[1])),
                                  ('kCopies', 0, 0, count_word(m[1]) * (2 if name == 'SkidToStop' else 1))]
            + ([('kSectionsHolding', 2, 0, count_word(m[1]))] if name == 'SkidToStop' else []))]}
      for name, values in (('ArcJumpToFloor', []), ('AdjustForTargetHeight', []), ('SpawnEffect6C', []),
                           ('HideEffect6C', []), ('EndEffect6C', []), ('SkidToStop', []),
                           ('StopDupleshadeFx', ['record word']), ('SetDupleshadeFxBob', ['record word']),
                           ('SetDupleshadeFxShown', ['record word']), ('SetDupleshadeFxVariant', ['record word']),
                           ('GetPartnerIdAndLevel', []))],
    # Subsystem 47: the battle areas' slot countdown, path, orbit, maths, HP/FP and room-effect functions.
    {'body': 'StartRandomSlotCountdown', 'heading': 'Random slot countdown', 'reader': 'table', 'values': ['B'],
     'uncounted': 'its copies are known one by one, without a total'},
    {'body': 'SpawnEffectForFieldRoom', 'heading': 'Effect chosen by the field room', 'reader': 'table',
     'values': ['Room-name list'], 'own_counts': [
         (r'Each of the (\w+) areas holds (\w+) copies', lambda m: [('kSections', 0, 0, count_word(m[1])),
                                                                 ('kSectionsHolding', count_word(m[2]), 0,
                                                                  count_word(m[1]))]),
         (r'All (\w+) behave alike', lambda m: [('kCopies', 0, 0, count_word(m[1]))])]},
    *[{'body': name, 'heading': 'Trigonometric path functions', 'reader': 'table', 'values': [], 'row_of': 'function',
       'uncounted': 'its copies are known one by one, without a total'}
      for name in ('GetEllipseLoopPosition', 'StepArcPath')],
    *[{'body': name, 'heading': 'Model orbit offset', 'reader': 'table', 'values': [], 'row_of': 'function',
       'own_counts': [(r'Two battle-area overlays \(guest sections (\d+) and (\d+), loaded at ' + HEX + r'\) each carry '
                       r'a pair', lambda m: [('kSections', 0, 0, 2), ('kCopies', 0, 0, 2), ('kInSection', int(m[1]), 0, 1),
                                             ('kInSection', int(m[2]), 0, 1)])]}
      for name in ('GetOrbitOffset', 'SaveModelCenter')],
    *[{'body': name, 'heading': 'Script maths functions', 'reader': 'table', 'values': [], 'table_after': f'`{name}`:',
       'uncounted': 'the copies of each function are known one by one, without a total'}
      for name in ('DampedCosineValue', 'GetPointOnCircle', 'GetDistance3D')],
    {'body': 'RampStageTintAlpha', 'heading': 'Stage-tint alpha ramp and player HP and FP functions', 'reader': 'table',
     'values': ['Start value'], 'own_counts': [
         (r'in the three star-power overlays of sections (\d+), (\d+) and (\d+)',
          lambda m: [('kSections', 0, 0, 3), ('kCopies', 0, 0, 3)])]},
    *[{'body': name, 'heading': 'Stage-tint alpha ramp and player HP and FP functions', 'reader': 'table',
       'values': [], 'row_of': 'variant', 'own_counts': [
           (r'(\w+) of the overlays hold both functions, one holds only `AddPlayerHP` and one only `AddPlayerFP`',
            lambda m: [('kCopies', 0, 0, count_word(m[1]) + 1), ('kSections', 0, 0, count_word(m[1]) + 1)])]}
      for name in ('AddPlayerHP', 'AddPlayerFP')],
    {'body': 'SwayStageModel', 'heading': 'Swaying stage model', 'reader': 'table',
     'values': ['Model id table', 'Second table'], 'own_counts': [
         (r'Two battle-area overlays \(guest sections (\d+) and (\d+), loaded at ' + HEX + r'\) each carry one copy',
          lambda m: [('kSections', 0, 0, 2), ('kCopies', 0, 0, 2), ('kInSection', int(m[1]), 0, 1),
                     ('kInSection', int(m[2]), 0, 1)])]},
    *[{'body': name, 'heading': 'Stage tint, fog and background wave', 'reader': 'table',
       'address': f'`{name.lower()}` guest address', 'values': [], 'own_counts': [
           (r'in (\w+) battle areas \(sections (\d+), (\d+), (\d+); (\w+) copies of each\) and in (\w+) overlays of the '
            r'move/item group \(sections (\d+) to (\d+)\)',
            lambda m: [('kCopies', 0, 0, count_word(m[5]) + count_word(m[6])),
                       ('kSections', 0, 0, count_word(m[1]) + count_word(m[6])),
                       ('kInSections', 178, 219, count_word(m[5])),
                       ('kInSections', int(m[7]), int(m[8]), count_word(m[6]))]),
           (r'so sections (\d+) and (\d+) hold (\w+) and (\w+) pairs',
            lambda m: [('kInSection', int(m[1]), 0, count_word(m[3])), ('kInSection', int(m[2]), 0, count_word(m[4]))])]}
      for name in ('RampStageTint', 'RampStageTintOut')],
    *[{'body': name, 'heading': 'Stage tint, fog and background wave', 'reader': 'table',
       'address': f'`{name.lower()}` guest address', 'values': [], 'own_counts': [
           (r'`EnableStageTint` and `SetStageTintAlpha`: in (\w+) battle areas',
            lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for name in ('EnableStageTint', 'SetStageTintAlpha')],
    *[{'body': name, 'heading': 'Stage tint, fog and background wave', 'reader': 'table', 'values': [],
       'table_after': f'`{name}`:\n', 'own_counts': [
           (r'`SetStageFog` in (\w+) battle areas, `EnableBackgroundWave` in (\w+)\.',
            lambda m, name=name: [('kCopies', 0, 0, count_word(m[1] if name == 'SetStageFog' else m[2])),
                                  ('kSections', 0, 0, count_word(m[1] if name == 'SetStageFog' else m[2]))])]}
      for name in ('SetStageFog', 'EnableBackgroundWave')],
    # Subsystem 47: the chain enemy's set-up and helpers, formation priority, the battle areas' flag functions.
    *[{'body': name, 'heading': 'Chain segments of one enemy kind', 'reader': 'table', 'values': [],
       'row_of': 'function', 'own_counts': [
           (r'Each function has (\w+) copy in each of the (\w+) areas',
            lambda m: [('kCopies', 0, 0, count_word(m[1]) * count_word(m[2])), ('kSections', 0, 0, count_word(m[2]))])]}
      for name in ('CreateChainSegments', 'add_polar_offset_xy', 'scaled_cosine_deg')],
    {'body': 'AdjustFormationPriority', 'heading': 'Formation priority hand-over', 'reader': 'table', 'values': [],
     'section_rows': ['1', '2', '3', '4', '6', '7', '8', '9'],
     'section_value_names': [f'form {form} entry' for form in (1, 2, 3, 4, 6, 7, 8, 9)],
     'own_counts': [(r'present in (\w+) battle areas', lambda m: [('kCopies', 0, 0, count_word(m[1])),
                                                                  ('kSections', 0, 0, count_word(m[1]))])]},
    *[{'body': name, 'heading': 'Battle-area flag readers and setters', 'reader': 'table', 'values': [],
       'row_of': 'function', 'uncounted': 'its copies are known one by one, without a total',
       **({'section_values': r'section (\d+): guest (' + HEX + r')', 'section_value_names': ['area record']}
          if name == 'RegisterOwnActorInAreaRecord' else {})}
      for name in ('IsSaveByte123AtLeast8', 'SetOwnBlueprintByte1D', 'GetThreeSlotsTaken', 'IgnoreArguments',
                   'GetStatusByteAABit0', 'RegisterOwnActorInAreaRecord')],
    # The item overlays' recovery and status setters, the battle areas' tinted effect and travel wait.
    {'body': 'RestorePlayerStatFromItem', 'heading': 'Item recovery and status setters', 'reader': 'table',
     'values': ['Item k', 'Amount byte', 'Stat'], 'cells': {'Amount byte': 'plus_offset', 'Stat': 'player_stat'},
     'size_pattern': r'`RestorePlayerStatFromItem` \(guest size (\d+) bytes each\)',
     'uncounted': 'its copies are known one by one, without a total'},
    *[{'body': name, 'heading': heading, 'reader': 'copy_sentences', 'values': values,
       'size_pattern': r'`' + name + r'` \((?:\d+; )?guest size (\d+) bytes',
       'uncounted': 'its copies are known one by one, without a total'}
      for name, heading, values in (
          ('AddPlayerHpFixed', 'Item recovery and status setters', ['A']),
          ('ApplyPlayerStatusKind11', 'Item recovery and status setters', []),
          ('SpawnTintedEffect6fAt', 'Battle-area tinted effect and travel sounds', []),
          ('WaitTravelTimeWithSounds', 'Battle-area tinted effect and travel sounds', []))],
    # The move, item and star-power overlays' effect spawners.
    {'body': 'SpawnEffect40At', 'heading': 'Item and star-power effect spawners', 'reader': 'table', 'values': ['V'],
     'size_pattern': r'`SpawnEffect40At` \(\d+; guest size (\d+) bytes each',
     'own_counts': [(r'Copies of `SpawnEffect40At` \((\d+);', lambda m: [('kCopies', 0, 0, int(m[1]))])]},
    *[{'body': name, 'heading': 'Item and star-power effect spawners', 'reader': 'copy_sentences', 'values': [],
       'size_pattern': r'`' + name + r'` \(\d+; guest size (\d+) bytes',
       'own_counts': [(r'Copies of `' + name + r'` \((\d+);', lambda m: [('kCopies', 0, 0, int(m[1]))])]}
      for name in ('SpawnDamageStarsAt', 'SpawnEffect36OnTarget')],
    # The attack bonus moves: each function's table after its caption, the counters and
    # bits of a copy as own / other pairs.
    *[{'body': name, 'heading': 'Attack bonus moves', 'reader': 'table', 'values': values,
       'table_after': f'`{name}` (', 'cells': {v: cell for v, cell in cells.items()},
       'own_counts': [(r'`' + name + r'` \((\d+) copies', lambda m: [('kCopies', 0, 0, int(m[1]))])]}
      for name, values, cells in (
          ('RaiseAttackBonus', ['Own counter K / other counter L', 'Own bit F / other bit G', 'Increment n',
                                'Effect variant v', 'Prior-bonus word P'],
           {'Own counter K / other counter L': 'slash_pair', 'Own bit F / other bit G': 'slash_pair'}),
          ('RaiseAttackBonusByOne', ['Own counter K / other counter L', 'Own bit F / other bit G'],
           {'Own counter K / other counter L': 'slash_pair', 'Own bit F / other bit G': 'slash_pair'}),
          ('IsAttackBonusFull', ['Counter tested'], {'Counter tested': 'plus_offset'}),
          ('GetAttackBonusRaiseKind', ['Prior-bonus word', 'Base'], {}),
          ('SpawnEnergyInOutAndShimmer', ['Shimmer kind k'], {}))],
    {'body': 'SpawnEnergyInOutEffect', 'heading': 'Attack bonus moves', 'reader': 'copy_sentences', 'values': [],
     'own_counts': [(r'`SpawnEnergyInOutEffect` \((\d+) copies', lambda m: [('kCopies', 0, 0, int(m[1]))])]},
    # The fixed effects of two battle areas: each function's table after its caption.
    *[{'body': name, 'heading': 'Fixed effects of two battle areas', 'reader': 'table', 'values': values,
       'table_after': f'`{name}`' + after, 'cells': cells,
       'uncounted': 'its copies are known one by one, without a total'}
      for name, after, values, cells in (
          ('SpawnFixedEffectPair', ', two variants', ['Variant', 'Storage words'],
           {'Variant': 'variant_letter', 'Storage words': 'addresses_in'}),
          ('FreeFixedEffectPair', ':', ['Frees the instances in'], {'Frees the instances in': 'addresses_in'}),
          ('SpawnFixedEffect', ' (kind 1', ['Point (x, y, z)', 'Storage word'],
           {'Point (x, y, z)': 'float_point', 'Storage word': 'address_in_text'}))],
    # Subsystem 49: the point near an NPC and the room tattle getter.
    {'body': 'GetPointNearNpc', 'heading': 'Point near an NPC', 'reader': 'table',
     'values': ['NPC id', 'distance d', 'height h'], 'cells': {'distance d': 'single_bits', 'height h': 'single_bits'},
     'own_counts': [(r'(\w+) rooms carry it, one copy each',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    {'body': 'get_room_tattle_msg', 'heading': 'Room tattle message getter', 'reader': 'table',
     'values': ['threshold', 'v0 when the story value is below the threshold'], 'cells': {'threshold': 'signed_word'},
     'own_counts': [(r"is the first function of (\w+) rooms' code overlays",
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    # Subsystem 52: the ranged attack's two projectile movers.
    {'body': 'RunArcProjectile', 'heading': 'Arcing projectile', 'reader': 'table', 'values': [],
     'own_counts': [(r'Each of the (\w+) rooms has its own copy of the function',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    {'body': 'FlingProjectileSideways', 'heading': 'Projectile sideways fling', 'reader': 'table',
     'address': '`flingprojectilesideways`', 'values': ['S at', 'T at', 'F at'],
     'own_counts': [(r'(\w+) room overlays hold a copy, each at its own guest address',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    # Subsystem 51: the town rooms' partner-NPC, camera and tint functions, a column of each in a table of rooms.
    *[{'body': name, 'heading': heading, 'reader': 'table', 'address': f'`{name.lower()}`', 'values': [],
       'size_pattern': size, 'own_counts': [
           (r'Each of the (\d+) room overlays \(guest sections [\d, and]+\) carries one copy',
            lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name, heading, size in (
          ('SpinPartnerNpc', 'Town-room partner-NPC spin and timed move', r'`SpinPartnerNpc` (\d+) bytes'),
          ('MovePartnerNpcBy', 'Town-room partner-NPC spin and timed move', r'`MovePartnerNpcBy` (\d+) bytes'),
          ('GetCameraFieldOfView', 'Town-room camera field-of-view reader', r'Guest code size (\d+) bytes'),
          *[(name, 'Town-room circle point, table match and player spin', r'`' + name + r'` (\d+) bytes')
            for name in ('GetCameraCirclePointDelta', 'SpinPlayerHeading')])],
    {'body': 'CheckTableMatch', 'heading': 'Town-room circle point, table match and player spin', 'reader': 'table',
     'address': '`checktablematch`', 'values': ['match table'], 'size_pattern': r'`CheckTableMatch` (\d+) bytes',
     'own_counts': [(r'Each of the (\d+) room overlays \(guest sections [\d, and]+\) carries one copy',
                     lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]},
    *[{'body': name, 'heading': 'Town-room effect trio', 'reader': 'table', 'address': f'`{name.lower()}`',
       'values': values, 'values_by_section': True, 'size_pattern': r'`' + name + r'` \(guest code size (\d+) bytes\)'
       if name == 'SpawnEffectTrio' else r'`' + name + r'` \((\d+)\)', 'own_counts': [
           (r'Each of the (\d+) room overlays \(guest sections [\d, and]+\) carries one copy of each function',
            lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name, values in (
          ('SpawnEffectTrio', ['`trio_lead_effect`', '`trio_mid_effect`', '`trio_tail_effect`']),
          ('DismissEffectTrio', ['`trio_lead_effect`', '`trio_mid_effect`', '`trio_tail_effect`', '`front_ui_hook_id`']),
          ('SetTrioLeadPeriod', ['`trio_lead_effect`']), ('SetTrioLeadShade', ['`trio_lead_effect`']),
          ('SetTrioTailStill', ['`trio_tail_effect`']), ('SetTrioTailCycleFive', ['`trio_tail_effect`']),
          ('SetTrioTailCycleFour', ['`trio_tail_effect`']))],
    *[{'body': name, 'heading': 'Travelling NPC presence', 'reader': 'table', 'address': f'`{name.lower()}`',
       'values': values, 'size_pattern': r'(\d+) bytes for `' + name + '`', 'own_counts': [
           (r'The \w+ rooms that share the town-room unit \(guest sections ([\d, and]+)\)',
            lambda m: [('kCopies', 0, 0, len(re.findall(r'\d+', m[1]))),
                       ('kSections', 0, 0, len(re.findall(r'\d+', m[1])))])]}
      for name, values in (('DecideTravellingNpcPresence', ['limit table']), ('GetTravellingNpcOverride', []))],
    *[{'body': name, 'heading': 'Town-room tint fades', 'reader': 'table', 'address': f'`{name.lower()}`',
       'values': ['spared NPC id'], 'size_pattern': r'`' + name + r'` (\d+) bytes', 'own_counts': [
           (r'Each of the (\d+) room overlays \(guest sections [\d, and]+\) carries one copy of each function',
            lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name in ('FadeInRoomTint', 'FadeOutRoomTint')],
    *[{'body': name, 'heading': 'Orbiting effect trio and effect counter', 'reader': 'table',
       'address': f'`{name.lower()}`', 'values': [], 'size_pattern': r'`' + name + r'` (\d+) bytes',
       'own_counts': [(r'source unit that (\w+) room overlays carry, guest sections (\d+) and (\d+)',
                       lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1])),
                                  ('kInSection', int(m[2]), 0, 1), ('kInSection', int(m[3]), 0, 1)])]}
      for name in ('OrbitEffectTrio', 'IncrementEffectCounter')],
    {'body': 'PulseTintColorB', 'heading': 'Tint colour B pulse', 'reader': 'table', 'address': '`pulsetintcolorb`',
     'values': [], 'own_counts': [
         (r'source unit that (\w+) room overlays carry, guest sections (\d+) and (\d+)',
          lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1])),
                     ('kInSection', int(m[2]), 0, 1), ('kInSection', int(m[3]), 0, 1)])]},
    # Subsystem 47: the star beam's presentation, its overlay tables named once for both copies.
    {'body': 'ProcessQuenbyStarBeam', 'heading': 'Star beam sequence', 'reader': 'table', 'values': [],
     'table_after': '**Interfaces**',
     'shared_values': [(label, r'\| `' + name + r'` \| (' + HEX + r') \|')
                       for label, name in (('descent phases', 'beam_descent_phases'),
                                           ('ascent phases', 'beam_ascent_phases'),
                                           ('home points', 'beam_home_points'),
                                           ('finale script', 'beam_finale_script'))],
     'own_counts': [(r'It lives in two star-power overlays of the move/item group',
                     lambda m: [('kSections', 0, 0, 2), ('kCopies', 0, 0, 2)])]},
    # Subsystem 50: the room unit's partner level, name, effect dismissal and hold-flag functions, a column of each
    # in one table of rooms; the wait for a global value, each copy with its global; the owner NPC's three functions.
    *[{'body': name, 'heading': 'Partner level, effect dismissal and global flag script functions', 'reader': 'table',
       'address': f'`{name.lower()}`', 'address_cell': 'guest_after_offset', 'values': [],
       'own_counts': [(r'the shared room unit that (\w+) room overlays carry once each',
                       lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for name in ('IncrementPartnerLevel', 'DismissEffectInstance', 'StoreCurrentPartnerName',
                   'ClearEncounterHoldFlag', 'SetEncounterHoldFlag')],
    {'body': 'WaitForGlobalValue', 'heading': 'Partner level, effect dismissal and global flag script functions',
     'reader': 'table', 'address': 'cartridge offset / guest address', 'address_cell': 'guest_after_offset',
     'values': ['global read', 'width', 'done when it equals'],
     'cells': {'global read': 'address_in_text', 'width': 'signed_width'},
     'own_counts': [(r'is carried by (\w+) other rooms',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    *[{'body': name, 'heading': 'Owner NPC lowering, proximity and landing functions', 'reader': 'table',
       'address': f'`{name.lower()}` guest address', 'values': [],
       'size_pattern': r'`' + name + r'` \((\d+) bytes',
       'own_counts': [(r'Three native script functions that (\w+) room overlays carry',
                       lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for name in ('LowerSelfBelowSprite', 'WaitForPlayerNearSelf', 'WaitForSelfLandingSetBattle')],
    # Subsystem 56: music and second-sequence-player controls.
    *[{'body': name, 'heading': 'Music and second-sequence-player controls', 'reader': 'placements', 'values': []}
      for name in ('UseTrackVolumeSet2', 'SelectSeq2VariationNone', 'UpdateMusicByPlayerDistance')],
]

# The behaviour roots and their state handlers. A root's copy calls the copies of its
# own room: its row carries their addresses ('callees', the rows of the root's table of
# handlers, a column per room), after its own values.
SIX_CLEFT_ROOMS = [(r'Each of the (\w+) cleft rooms carries its own copy',
                    lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]
# Rooms that no table pairs with a section: their copies are left out (and listed), and the
# counts that include them are listed, not checked.
OMO_08 = ['omo_08']
KPA_08 = ['kpa_08']
TWO_CASTER_ROOMS = [(r'Copies \(identical code in both rooms\)', lambda m: [('kCopies', 0, 0, 2), ('kSections', 0, 0, 2)])]
CAN_CAST = ('Flying spell-caster hover and casting states', r'`zizozorad_ai_can_cast` (kpa[^.]*)\.')
SEVEN_NO_ATTACK_ROOMS = [(r'(\w+) rooms carry the behaviour, each with its own copy of the three functions',
                          lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]
FOUR_ZAVIRAZOVO_ROOMS = [(r'(\w+) rooms carry the behaviour, each with its own copy of the four functions',
                          lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]
THREE_DEVOD_EZAVO_ROOMS = [(r'Copies \(the (\w+) rooms hold the same code at the same guest addresses',
                            lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]
BEHAVIOUR_FAMILIES = [
    {'body': 'CleftAI_Main', 'heading': 'Cleft behaviour root', 'reader': 'callee_columns',
     'values': ['state-table jump at', 'state table at', 'name given to `switch_error`'],
     'cells': {'name given to `switch_error`': 'quoted_text'},
     'callees': ['cleft_ai_player_in_reach', 'cleft_ai_dormant_start', 'cleft_ai_dormant_step', 'cleft_ai_reveal_step',
                 'cleft_ai_reveal_finish_step', 'ai_random_turn_start', 'cleft_ai_look_around_step',
                 'cleft_ai_charge_windup_start', 'cleft_ai_charge_windup_step', 'cleft_ai_charge_step',
                 'ai_wait_then_move_start', 'cleft_ai_walk_home_step', 'cleft_ai_home_wait_step',
                 'cleft_ai_home_anim_step', 'ai_countdown_to_roam'],
     'size_pattern': r'\((\d+) bytes of guest code each\)',
     'own_counts': [(r'Each of the (\w+) rooms carries its own copy of the root',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    {'body': 'cleft_ai_player_in_reach', 'heading': 'Cleft behaviour: player-in-reach check', 'reader': 'table',
     'values': ['threshold A at', 'threshold B at'], 'own_counts': SIX_CLEFT_ROOMS},
    *[{'body': name, 'heading': 'Cleft behaviour: dormant states 0 and 1', 'reader': 'table', 'address': column,
       'values': values, 'own_counts': [
           (r'each exists as the same guest function in (\w+) room overlays',
            lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for name, column, values in (('cleft_ai_dormant_start', 'state 0 handler', []),
                                   ('cleft_ai_dormant_step', 'state 1 handler', ['radius factor (double)']))],
    # The rooms named in brackets are the count.
    *[{'body': name, 'heading': 'Cleft behaviour: reveal and look-around states', 'reader': 'table',
       'address': f'`{name}`', 'values': [], 'size_pattern': size, 'own_counts': [
           (r'every cleft room overlay \(([\w, ]+)\) carries its own copy of the three handlers',
            lambda m: [('kCopies', 0, 0, len(re.split(r', (?:and )?', m[1]))),
                       ('kSections', 0, 0, len(re.split(r', (?:and )?', m[1])))])]}
      for name, size in (('cleft_ai_reveal_step', r'\((\d+), \d+ and \d+ bytes of guest code\)'),
                         ('cleft_ai_reveal_finish_step', r'\(\d+, (\d+) and \d+ bytes of guest code\)'),
                         ('cleft_ai_look_around_step', r'\(\d+, \d+ and (\d+) bytes of guest code\)'))],
    # 'its own copy' in each room that uses the behaviour: no room holds two.
    *[{'body': name, 'heading': 'Cleft behaviour: charge at the player (states 20 to 22)', 'reader': 'table',
       'address': column, 'values': values, 'own_counts': [
           (r'Every room overlay that uses the cleft behaviour holds its own copy of the three handlers',
            lambda m: [('kSectionsHolding', 2, 0, 0)])]}
      for name, column, values in (('cleft_ai_charge_windup_start', 'state 20', []),
                                   ('cleft_ai_charge_windup_step', 'state 21',
                                    ['run margin (8 bytes, big-endian double)']),
                                   ('cleft_ai_charge_step', 'state 22', []))],
    *[{'body': name, 'heading': 'Cleft behaviour: return to the territory centre (states 41, 50 and 51)',
       'reader': 'table', 'address': f'state {state} ({size} bytes)', 'values': [],
       'size_pattern': rf'state {state} \((\d+) bytes\)', 'own_counts': [
           (r'Each of the (\w+) cleft rooms carries its own copy of the three handlers',
            lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for name, state, size in (('cleft_ai_walk_home_step', 41, 312), ('cleft_ai_home_wait_step', 50, 124),
                                ('cleft_ai_home_anim_step', 51, 104))],
    # The tackle's four steps, one copy of each in every room of a tackling root; the
    # wind-up step reads its room's dash addend.
    *[{'body': name, 'heading': 'Tackle wind-up', 'reader': 'table', 'address': f'`{name}`', 'values': values,
       'own_counts': [(r'Both steps exist in (\d+) room overlays; each of these rooms carries its own copy',
                       lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name, values in (('tackle_windup_start', []), ('tackle_windup_step', ['Dash addend (64-bit float)']))],
    *[{'body': name, 'heading': 'Tackle dash and recovery', 'reader': 'table', 'address': f'`{name}`', 'values': [],
       'own_counts': [(r'Copies: (\d+) room overlays hold one copy of each step',
                       lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name in ('tackle_dash_step', 'tackle_recover_step')],
    # The rider's root names its room's tackle steps in its table of copies, beside its
    # room's yaw threshold.
    {'body': 'RiderTackleAI_Main', 'heading': 'Rider tackling NPC behaviour', 'reader': 'table',
     'values': ['yaw threshold', '`tackle_windup_start`', '`tackle_windup_step`', '`tackle_dash_step`',
                '`tackle_recover_step`'],
     'size_pattern': r'Both copies are ([\d,]+) bytes of guest code', 'own_counts': [
         (r'each of the (\w+) rooms carries its own copy at its own guest address',
          lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    # The carrier's three functions share one table of copies; the root's callees are a
    # table with a column per room, the rider search's cell naming the ids after its address.
    *[{'body': name, 'heading': 'Flying carrier NPC behaviour', 'reader': 'table', 'row_of': 'function',
       'values': [], 'own_counts': [
           (r'three guest functions that each of the (\w+) rooms carries in its own overlay',
            lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for name in ('flying_carrier_ai_roam_step', 'flying_carrier_ai_pause_step')],
    {'body': 'FlyingCarrierAI_Main', 'heading': 'Flying carrier NPC behaviour', 'reader': 'callee_columns',
     'row_of': 'function', 'values': [], 'handler_column': 'callee of the root', 'callee_cell': 'leading_address',
     'callees': ['flying_ai_init', 'flying_ai_roam_start', 'flying_carrier_ai_roam_step', 'ai_pause_start',
                 'flying_carrier_ai_pause_step', 'flying_ai_pursue_start', 'ai_pursue_delay_step',
                 'flying_ai_pursue_step', 'find_first_free_npc_id'],
     'own_counts': [(r'three guest functions that each of the (\w+) rooms carries in its own overlay',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    # The intercept behaviour: its root's table gives every handler's copy by section, a
    # column per state, and the sizes in one sentence; state 10 has its own table with its
    # room's limits.
    {'body': 'InterceptAI_Main', 'heading': 'Intercept behaviour root', 'reader': 'table', 'address': 'root',
     'values': ['state 0', 'state 1', 'state 10', 'state 11', 'state 12', 'state 13', 'state 14'],
     'size_pattern': r'Guest code sizes: root (\d+) bytes', 'own_counts': [
         (r'an NPC behaviour that (\w+) room overlays carry',
          lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    *[{'body': name, 'heading': 'Intercept behaviour root', 'reader': 'table', 'address': f'state {state}',
       'values': [], 'size_pattern': r'13 and 14: (?:\d+(?:, | and )){' + str(place) + r'}(\d+)', 'own_counts': [
           (r'an NPC behaviour that (\w+) room overlays carry',
            lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for place, (name, state) in enumerate((('intercept_ai_rest_step', 0), ('intercept_ai_watch_step', 1), (None, 10),
                                             ('intercept_ai_hold_step', 11), ('intercept_ai_act_step', 12),
                                             ('intercept_ai_settle_step', 13), ('intercept_ai_recheck_step', 14)))
      if name],
    {'body': 'intercept_ai_reposition_step', 'heading': 'Intercept behaviour state 10, reposition beside the player',
     'reader': 'table', 'address': 'function', 'values': ['R'], 'own_counts': [
         (r'The same code stands in (\w+) room overlays',
          lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    {'body': 'flying_ai_pursue_step', 'heading': 'Flying pursue step', 'reader': 'table', 'values': [],
     'size_pattern': r'identical guest code of (\d+) bytes', 'own_counts': [
         (r'(\d+) room overlays each carry an identical copy',
          lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]},
    # The flying behaviour's handlers, one copy in each of its rooms.
    *[{'body': name, 'heading': heading, 'reader': 'table', 'values': values,
       'size_pattern': r'one guest function of (\d+) bytes of guest code', 'own_counts': [
           (r'present (?:unchanged )?in each of the (\d+) rooms that carry the flying behaviour',
            lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name, heading, values in (('flying_ai_init', 'Flying behaviour set-up', []),
                                    ('flying_ai_roam_start', 'Flying roam start', ['speed divisor']),
                                    ('flying_ai_pause_step', 'Flying pause step', []),
                                    ('ai_face_player_start', 'Face the player', []),
                                    ('flying_ai_alert_bob_step', 'Alert bob', ['bob table']),
                                    ('flying_ai_pursue_start', 'Flying pursue start', []),
                                    ('ai_pursue_delay_step', 'Pursue delay', []))],
    # The flying root calls the copies of its own room: the one in its section, or among
    # several the one whose table names the root among its callers.
    {'body': 'FlyingAI_Main', 'heading': 'Flying behaviour root', 'reader': 'table', 'address': 'function',
     'values': ['state table'], 'caller': 'FlyingAI_Main',
     'callees': ['flying_ai_init', 'flying_ai_roam_start', 'flying_ai_roam_step', 'ai_pause_start',
                 'flying_ai_pause_step', 'ai_face_player_start', 'flying_ai_alert_bob_step', 'flying_ai_pursue_start',
                 'ai_pursue_delay_step', 'flying_ai_pursue_step'],
     'size_pattern': r'one guest function of (\d+) bytes of guest code', 'own_counts': [
         (r'present in each of the (\d+) rooms that carry the flying behaviour',
          lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]},
    # One routine that holds the root and every state, with its room's two blend factors.
    {'body': 'SwooperAI_Main', 'heading': 'Swooper behaviour root', 'reader': 'table', 'address': 'routine',
     'values': ['jump table', 'floor blend factor', 'player blend factor'],
     'size_pattern': r'one guest routine of (\d+) bytes', 'own_counts': [
         (r'The same routine is present in (\w+) rooms',
          lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    # The hopping behaviour's handlers, one copy in each of its rooms (the roam step with
    # its room's wall-test size factor), then its root, which calls its own room's copies.
    *[{'body': name, 'heading': heading, 'reader': 'table', 'address': address, 'values': values,
       **({'size_pattern': r'Every copy has the same code, (\d+) bytes long'} if sized else {}), 'own_counts': [
           (count, lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for name, heading, address, values, sized, count in (
          ('hopping_ai_pause_step', 'Hopping pause step', 'guest address', [], False,
           r'The same function is present in (\d+) room overlays'),
          ('hopping_ai_roam_start', 'Hopping roam start', 'guest address', [], True,
           r'The same guest code is linked into (\d+) room overlays'),
          ('hopping_ai_pursue_start', 'Hopping pursue start', 'guest address', [], True,
           r'The same guest code is linked into (\d+) room overlays'),
          ('hopping_ai_roam_step', 'Hopping roam step', 'guest address of the step',
           ['Guest address of the wall-test size factor'], False,
           r'present in each of the (\w+) room overlays that use the hopping behaviour'),
          ('hopping_ai_pursue_step', 'Hopping pursue step', 'guest address', [], False,
           r'The same handler is linked into (\d+) room overlays'))],
    {'body': 'HoppingAI_Main', 'heading': 'Hopping behaviour root', 'reader': 'table',
     'address': 'guest address of the root',
     'values': ['guest address of the jump table', 'name reported by the jump-table trap'],
     'cells': {'name reported by the jump-table trap': 'quoted_text'}, 'caller': 'HoppingAI_Main',
     'callees': ['hopping_ai_roam_start', 'hopping_ai_roam_step', 'ai_pause_start', 'hopping_ai_pause_step',
                 'hopping_ai_pursue_start', 'hopping_ai_pursue_step', 'ai_countdown_to_roam'],
     'own_counts': [(r'The same function is present in (\d+) room overlays',
                     lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]},
    # The tackle root calls its room's copies of the four tackle steps, the step families'
    # copies in its own section.
    {'body': 'TackleAI_Main', 'heading': 'Tackle behaviour root', 'reader': 'table', 'address': 'root guest address',
     'values': ['step-9 table guest address'], 'caller': 'TackleAI_Main',
     'callees': ['tackle_windup_start', 'tackle_windup_step', 'tackle_dash_step', 'tackle_recover_step'],
     'own_counts': [(r'The root is present, unchanged but for guest addresses, in (\d+) room overlays',
                     lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]},
    # The groove behaviour's one table: its root with its room's state-2 function and pause
    # step, and the pause step with its room's spin constants.
    *[{'body': name, 'heading': 'Groove behaviour', 'reader': 'table', 'address': address, 'values': values,
       'own_counts': [(r'The root and the pause step are present, unchanged but for guest addresses, in (\w+) room '
                       r'overlays',
                       lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for name, address, values in (('groove_ai_pause_step', 'pause step', ['spin increment', 'spin limit']),
                                    ('ZodaveVezAI_Main', 'root',
                                     ["root's table jump", "root's table", 'state-2 function', 'pause step']))],
    # The sentinel behaviour's handlers, one copy in each of its four rooms (the descent with
    # its room's two constants), then its root, which calls its own room's copies of them
    # and of the flying handlers, and its room's own capture start.
    *[{'body': name, 'heading': heading, 'reader': 'table', 'address': f'`{name}`', 'values': values,
       **({'size_pattern': size, 'own_counts': [
           (r'each function is present in (\w+) room overlays',
            lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]} if size else
          {'uncounted': 'one copy in each room is known, without a count of its own; the root\'s counts the '
                        'root and its handlers in four overlays'})}
      for name, heading, values, size in (
          ('sentinel_ai_pursue_start', 'Sentinel approach', [], None),
          ('sentinel_ai_pursue_step', 'Sentinel approach', [], None),
          ('sentinel_ai_return_start', 'Sentinel return', [], None),
          ('sentinel_ai_return_step', 'Sentinel return', [], None),
          ('sentinel_ai_descend_step', 'Sentinel descent onto the player and hold',
           ['rotation wrap (double)', 'sink step (double)'], r'`sentinel_ai_descend_step` is (\d+) bytes long'),
          ('sentinel_ai_hold_player_step', 'Sentinel descent onto the player and hold', [],
           r'`sentinel_ai_hold_player_step` (\d+) bytes'),
          ('sentinel_ai_release_start', 'Sentinel release, climb and return delay', [],
           r'`sentinel_ai_release_start` is (\d+) bytes long'),
          ('sentinel_ai_rise_step', 'Sentinel release, climb and return delay', [],
           r'`sentinel_ai_rise_step` (\d+) bytes'),
          ('sentinel_ai_return_delay_step', 'Sentinel release, climb and return delay', [],
           r'`sentinel_ai_return_delay_step` (\d+) bytes'))],
    {'body': 'SentinelAI_Main', 'heading': 'Sentinel behaviour root', 'reader': 'table',
     'address': 'root guest address', 'values': ['jump table', 'state-14 handler (guest address)'],
     'cells': {'state-14 handler (guest address)': 'address_in_text'}, 'caller': 'SentinelAI_Main',
     'callees': ['flying_ai_init', 'flying_ai_roam_start', 'flying_ai_roam_step', 'ai_pause_start',
                 'flying_ai_pause_step', 'sentinel_ai_pursue_start', 'sentinel_ai_pursue_step',
                 'sentinel_ai_descend_step', 'sentinel_ai_release_start', 'sentinel_ai_rise_step',
                 'sentinel_ai_return_delay_step', 'sentinel_ai_hold_player_step', 'sentinel_ai_return_start',
                 'sentinel_ai_return_step'],
     'own_counts': [(r'The root and its handlers are present, unchanged but for guest addresses, in (\w+) room '
                     r'overlays',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    # The Riz Eres' give-up handlers: each behaviour root's table gives the addresses of its
    # room's copies, one column a state; the room's factors are a table by room and behaviour.
    *[{'body': name, 'heading': 'Riz Ere give-up states', 'reader': 'root_columns', 'column': column,
       'roots': [('Wandering Riz Ere behaviour root', 'wandering'), ('Patrolling Riz Ere behaviour root', 'patrolling')],
       'values': values, 'rooms_without_section': OMO_08, 'own_counts': [
           (r'The same behaviour is carried by (\w+) rooms, each with its own copy of the root and of the four give-up',
            lambda m: [('kSections', 0, 0, count_word(m[1]))]),
           # Told of the two rooms of the patrolling root: each holds two, one a behaviour.
           (r'each with its own separate copy of the four give-up handlers',
            lambda m: [('kSectionsHolding', 2, 0, 2), ('kSectionsHolding', 3, 0, 0)])]}
      for name, column, values in (('rizere_ai_give_up_start', 'State 14 at', ['First give-up factor at']),
                                   ('rizere_ai_give_up_first_run_step', 'State 15 at', ['Second give-up factor at']),
                                   ('rizere_ai_give_up_second_run_step', 'State 16 at', []),
                                   ('rizere_ai_give_up_rest_step', 'State 17 at', []))],
    # The wandering Riz Ere's root, with its own room's give-up handlers from its row.
    {'body': 'RizEreWanderAI_Main', 'heading': 'Wandering Riz Ere behaviour root', 'reader': 'table',
     'address': 'root at', 'values': ['State 14 at', 'State 15 at', 'State 16 at', 'State 17 at'],
     'rooms_without_section': OMO_08, 'own_counts': [
         (r'The same behaviour is carried by (\w+) rooms, each with its own copy of the root',
          lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1])),
                     ('kSectionsHolding', 2, 0, 0)])]},
    # The flying no-attack behaviour's two handlers and its root, one row a room; the root
    # also calls the shared flying and pursue handlers' copies in its own section.
    *[{'body': name, 'heading': 'Flying no-attack behaviour', 'reader': 'table', 'address': f'`{name}`',
       'values': values, 'own_counts': SEVEN_NO_ATTACK_ROOMS}
      for name, values in (('flying_no_attack_ai_pursue_step', ['height-follow factor K']),
                           ('flying_no_attack_ai_give_up_wait', []))],
    {'body': 'FlyingNoAttackAI_Main', 'heading': 'Flying no-attack behaviour', 'reader': 'table',
     'address': 'root address', 'values': ['`flying_no_attack_ai_pursue_step`', '`flying_no_attack_ai_give_up_wait`'],
     'caller': 'FlyingNoAttackAI_Main',
     'callees': ['flying_ai_init', 'flying_ai_roam_start', 'flying_ai_roam_step', 'ai_pause_start',
                 'flying_ai_pause_step', 'ai_face_player_start', 'flying_ai_alert_bob_step', 'ai_pursue_start'],
     'own_counts': SEVEN_NO_ATTACK_ROOMS},
    # The Zavirazovo's three handlers and its root, one row a room; the root also calls the
    # shared flying, pause and countdown handlers' copies in its own section.
    *[{'body': name, 'heading': 'Zavirazovo behaviour', 'reader': 'table', 'address': f'`{name}`', 'values': [],
       'own_counts': FOUR_ZAVIRAZOVO_ROOMS}
      for name in ('zavirazovo_ai_dive_start', 'zavirazovo_ai_dive_step', 'zavirazovo_ai_climb_step')],
    {'body': 'ZavirazovoAI_Main', 'heading': 'Zavirazovo behaviour', 'reader': 'table', 'address': 'root address',
     'values': ['`zavirazovo_ai_dive_start`', '`zavirazovo_ai_dive_step`', '`zavirazovo_ai_climb_step`'],
     'caller': 'ZavirazovoAI_Main',
     'callees': ['flying_ai_init', 'flying_ai_roam_start', 'flying_ai_roam_step', 'ai_pause_start',
                 'flying_ai_pause_step', 'ai_face_player_start', 'flying_ai_alert_bob_step', 'ai_countdown_to_roam'],
     'own_counts': FOUR_ZAVIRAZOVO_ROOMS},
    # The avoid-player behaviour's root and three handlers: a row a function, a column a room.
    *[{'body': name, 'heading': heading, 'reader': 'function_rows', 'values': values,
       'own_counts': [
           # Each room its own copy: none holds two.
           (r'(\w+) rooms carry the behaviour, each with its own copy of the four functions',
            lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1])),
                       ('kSectionsHolding', 2, 0, 0)])]}
      for name, heading, values in (
          ('avoid_player_ai_flee_start', 'Avoid-player behaviour', []),
          ('avoid_player_ai_flee_step', 'Avoid-player behaviour', []),
          ('avoid_player_ai_give_up_wait', 'Avoid-player behaviour', []),
          ('AvoidPlayerAI_Main', 'Avoid-player behaviour',
           ['avoid_player_ai_flee_start', 'avoid_player_ai_flee_step', 'avoid_player_ai_give_up_wait']))],
    # The ground spell caster's two script functions: a row a function, a column a room.
    *[{'body': name, 'heading': 'Zizozorad AI root and script functions', 'reader': 'function_rows', 'values': [],
       'rooms_without_section': KPA_08, 'own_counts': [
           (r'the ground spell casters of the rooms ((?:\w+, )*\w+ and \w+)',
            lambda m: [('kSections', 0, 0, len(re.split(r', | and ', m[1])))]),
           # A column a room: one copy in each.
           (r'Copies of the root and the two script functions \(same code in every room',
            lambda m: [('kSectionsHolding', 2, 0, 0)])]}
      for name in ('ZizozoradAI_Restart', 'ZizozoradAI_ResetAppearance')],
    # The ground spell caster's vanish, relocation and reappearance: a row a function, a
    # column a room; the vanish table's and the appear scales' addresses by room in the block.
    *[{'body': name, 'heading': heading, 'reader': 'function_rows', 'values': [],
       'rooms_without_section': KPA_08, **({'room_values': room_values} if room_values else {}), 'own_counts': [
           # A column a room: one copy in each.
           (r'Copies \(same code in every room', lambda m: [('kSectionsHolding', 2, 0, 0)])]}
      for name, heading, room_values in (
          ('zizozorad_ai_vanish_wait', 'Zizozorad vanish and relocation', None),
          ('zizozorad_ai_vanish_step', 'Zizozorad vanish and relocation', r'(kpa_\d+) (' + HEX + r')(?=[,.])'),
          ('zizozorad_ai_relocate_start', 'Zizozorad vanish and relocation', None),
          ('zizozorad_ai_relocate_step', 'Zizozorad vanish and relocation', None),
          ('zizozorad_ai_appear_start', 'Zizozorad reappearance', None),
          ('zizozorad_ai_appear_step', 'Zizozorad reappearance',
           r'(kpa_\d+) D1 (' + HEX + r'), D2 (' + HEX + r')'))],
    # The napping guard's sleep and waking, look-around, walk home and lie-down: a row a
    # function, a column a room.
    *[{'body': name, 'heading': heading, 'reader': 'function_rows', 'values': [],
       'rooms_without_section': ['dgb_02', 'dgb_07', 'dgb_16'], 'own_counts': [
           # A column a room: one copy in each.
           (r'Copies \(same code in every room', lambda m: [('kSectionsHolding', 2, 0, 0)])]}
      for name, heading in (('zadidi_ai_nap_start', 'Napping and waking'), ('zadidi_ai_nap_step', 'Napping and waking'),
                            ('zadidi_ai_wake_step', 'Napping and waking'),
                            ('zadidi_ai_look_around_step', 'Look-around, walk home and lie down'),
                            ('zadidi_ai_walk_home_step', 'Look-around, walk home and lie down'),
                            ('zadidi_ai_lie_down_step', 'Look-around, walk home and lie down'))],
    # The flying spell caster's relocation flight: a row a function, a column a room, the
    # room's constants by name in a table of their own.
    *[{'body': name, 'heading': 'Flying spell-caster relocation flight', 'reader': 'function_rows', 'values': [],
       'named_values': named, 'own_counts': [
           (r'Copies \(identical code in both rooms\)',
            lambda m: [('kCopies', 0, 0, 2), ('kSections', 0, 0, 2)])]}
      for name, named in (('flying_zizozorad_ai_relocate_plan', ['R1', 'R2', 'R3']),
                          ('flying_zizozorad_ai_relocate_start', []),
                          ('flying_zizozorad_ai_relocate_step', ['R4', 'R5']))],
    # The hovering spell caster's hover and casting states; three of them ask the room's copy
    # of the cast test, whose address the block gives beside them.
    *[{'body': name, 'heading': 'Flying spell-caster hover and casting states', 'reader': 'function_rows',
       'values': [], 'room_value_spans': spans, 'own_counts': TWO_CASTER_ROOMS}
      for name, spans in (('flying_zizozorad_ai_hover_step', [CAN_CAST]),
                          ('flying_zizozorad_ai_cast_watch', [CAN_CAST]),
                          ('flying_zizozorad_ai_cast_release', [CAN_CAST]),
                          ('flying_zizozorad_ai_cast_recover', []),
                          ('flying_zizozorad_ai_cooldown_step', []))],
    # The shared spell-caster handlers: the casters' block gives their copies by
    # another name, shape by shape (the timer and the state each sets).
    {'body': 'spell_caster_watch_start', 'heading': 'Services of Room NPC behaviours 4', 'reader': 'shape_passages',
     'values': ['timer', 'next state'], 'line': r'^- `zizozorad_ai_cast_begin`:.*$',
     'shapes': r'T = (\d+), S = (\d+) \(([^)]*)\)', 'counted_in': ['Spell-casting test and handlers'],
     'own_counts': [(r'The second copy that (\w+) and (\w+) carry', lambda m: [('kSectionsHolding', 2, 0, 2)])]},
    {'body': 'spell_caster_windup_wait', 'heading': 'Services of Room NPC behaviours 4', 'reader': 'shape_passages',
     'values': ['cast-pose timer'], 'line': r'^- `zizozorad_ai_cast_countdown`:.*$',
     'shapes': r'T = (\d+) in ([^.]*?)(?: and (?=T = )|\.)',
     'uncounted': 'the only count, of the five rooms that carry it, takes in three whose copies lie at addresses '
                  'not known'},
    # The flying caster's cast test: a stand-in, since its room limits are doubles of the
    # room's data at addresses no list gives.
    {'body': 'zizozorad_ai_can_cast_stand_in', 'name': 'zizozorad_ai_can_cast', 'heading': CAN_CAST[0],
     'reader': 'room_line', 'line': CAN_CAST[1], 'values': [],
     'stand_in': "the room's angle and elevation limits are doubles of its own data at addresses not known",
     'uncounted': 'its two copies are known one by one, without a total'},
    # The ground spell caster's watch, release and recovery: a row a function, a column a
    # room. The room's copy of the cast test that the watch and the release ask is placed by
    # no list: their bodies ask its stand-in (guest/stand_in.h), so their rows hold no value.
    *[{'body': name, 'heading': 'Zizozorad spell casting', 'reader': 'function_rows', 'values': [],
       'rooms_without_section': KPA_08, 'own_counts': [
           # A column a room: one copy in each.
           (r'Copies \(same code in every room', lambda m: [('kSectionsHolding', 2, 0, 0)])]}
      for name in ('zizozorad_ai_cast_watch', 'zizozorad_ai_cast_release', 'zizozorad_ai_cast_recover')],
    # The ground spell caster's root, a column a room, with its own room's handlers' copies.
    # The room's cast begin and cast countdown are placed by no list: the root runs their
    # bodies with the ground casters' values itself.
    {'body': 'ZizozoradAI_Main', 'heading': 'Zizozorad AI root and script functions', 'reader': 'function_rows',
     'values': [], 'rooms_without_section': KPA_08, 'caller': 'ZizozoradAI_Main',
     'callees': ['zizozorad_ai_vanish_wait', 'zizozorad_ai_vanish_step', 'zizozorad_ai_relocate_start',
                 'zizozorad_ai_relocate_step', 'zizozorad_ai_appear_start', 'zizozorad_ai_appear_step',
                 'zizozorad_ai_cast_watch', 'zizozorad_ai_cast_release', 'zizozorad_ai_cast_recover'],
     'own_counts': [
         # A column a room: one copy in each.
         (r'Copies of the root and the two script functions \(same code in every room',
          lambda m: [('kSectionsHolding', 2, 0, 0)])]},
    # Its root: the shared caster functions' addresses by room from its block, then its own
    # handlers' copies in its section.
    {'body': 'FlyingZizozoradAI_Main', 'heading': 'Flying spell-caster behaviour root', 'reader': 'function_rows',
     'values': [], 'room_value_spans': [
         ('Flying spell-caster hover and casting states', r'`zizozorad_ai_cast_begin` second shape (kpa[^;]*);'),
         ('Flying spell-caster hover and casting states', r'`zizozorad_ai_cast_begin` (kpa[^;]*);'),
         ('Flying spell-caster hover and casting states', r'`zizozorad_ai_cast_countdown` (kpa[^;]*);')],
     'caller': 'FlyingZizozoradAI_Main',
     'callees': ['flying_zizozorad_ai_hover_step', 'flying_zizozorad_ai_relocate_plan',
                 'flying_zizozorad_ai_relocate_start', 'flying_zizozorad_ai_relocate_step',
                 'flying_zizozorad_ai_cast_watch', 'flying_zizozorad_ai_cast_release',
                 'flying_zizozorad_ai_cast_recover', 'flying_zizozorad_ai_cooldown_step'],
     'own_counts': TWO_CASTER_ROOMS},
    # The burrowing thrower's root, one copy in one room; its handlers are that room's own
    # functions, each told with its address.
    {'body': 'RevudOduzAI_Main', 'heading': 'Burrowing thrower behaviour', 'reader': 'service_callees',
     'at': r"a native script function at guest (" + HEX + r") in (\w+)'s room overlay; it has one copy",
     'services': 'Services of Room overlays, unique code 1', 'values': [],
     'callees': ['burrow_mole_ai_roam_start', 'burrow_mole_ai_roam_step', 'burrow_mole_ai_surface_start',
                 'burrow_mole_ai_surface_step', 'burrow_mole_ai_check_player', 'burrow_mole_ai_launch',
                 'burrow_mole_ai_burrow_start', 'burrow_mole_ai_burrow_step'],
     'own_counts': [(r'it has one copy', lambda m: [('kCopies', 0, 0, 1)])]},
    # The hopping NPC's chain: three script functions, a column each in one table of rooms.
    *[{'body': name, 'heading': 'Devod ezavo chain', 'reader': 'table', 'address': f'`{name.lower()}`',
       'values': [], 'own_counts': [
           (r'Three native script functions of the same rooms \(((?:\w+, )*\w+)\)',
            lambda m: [('kCopies', 0, 0, len(m[1].split(', '))), ('kSections', 0, 0, len(m[1].split(', ')))])]}
      for name in ('CreateDevodEzavoChain', 'UpdateDevodEzavoChain', 'DeleteDevodEzavoChain')],
    # The ranged attacker's root, a row a room; it calls its own room's attack states and
    # countdown, the copies in its section.
    {'body': 'RangedAttackAI_Main', 'heading': 'Ranged-attack behaviour', 'reader': 'table', 'values': [],
     'caller': 'RangedAttackAI_Main',
     'callees': ['ranged_ai_windup_start', 'ranged_ai_windup_step', 'ranged_ai_recover_start',
                 'ranged_ai_watch_projectile', 'ai_countdown_to_roam'],
     'own_counts': [(r'The behaviour exists in (\w+) rooms',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    # The chained hopping NPC's two hop starts and its root, one table of rooms; the root
    # calls its room's start copies from its row and the shared hopping handlers' copies in
    # its own section.
    *[{'body': name, 'heading': 'Devod ezavo hopping behaviour', 'reader': 'table', 'address': f'`{name}`',
       'values': [], 'own_counts': THREE_DEVOD_EZAVO_ROOMS}
      for name in ('stone_gnasher_ai_roam_start', 'stone_gnasher_ai_pursue_start')],
    {'body': 'DevodEzavoAI_Main', 'heading': 'Devod ezavo hopping behaviour', 'reader': 'table', 'address': 'root',
     'values': ['`stone_gnasher_ai_roam_start`', '`stone_gnasher_ai_pursue_start`'], 'caller': 'DevodEzavoAI_Main',
     'callees': ['hopping_ai_roam_step', 'ai_pause_start', 'hopping_ai_pause_step', 'hopping_ai_pursue_step',
                 'ai_countdown_to_roam'],
     'own_counts': THREE_DEVOD_EZAVO_ROOMS},
]
FAMILIES += BEHAVIOUR_FAMILIES

# The patrol behaviour's handlers: a table of copies each, one copy in each of its rooms
# and two in the room that has two patrol roots; where one block gives two
# handlers, the table after the handler's own caption. The count stands in the block
# that introduces the behaviour.
PATROL_ROOMS = [(r'(\d+) room overlays each carry their own copy of the root and its handlers \((\d+) copies of each; '
                 r'\w+ carries two\)',
                 lambda m: [('kCopies', 0, 0, int(m[2])), ('kSections', 0, 0, int(m[1])),
                            ('kSectionsHolding', 2, 0, int(m[2]) - int(m[1])), ('kSectionsHolding', 3, 0, 0)])]
PATROL_FAMILIES = [
    {'body': name, 'heading': heading, 'reader': 'table', 'values': values, 'counted_in': ['Overview'],
     'own_counts': PATROL_ROOMS, **({'table_after': f'Copies of `{name}`.'} if shared else {})}
    for name, heading, values, shared in (
        ('patrol_ai_walk_start', 'Patrol walk start', ['Walk-speed divisor at'], False),
        ('patrol_ai_next_point', 'Patrol next point and route rejoin', ['Walk-speed divisor at'], True),
        ('patrol_ai_rejoin_route', 'Patrol next point and route rejoin', [], True),
        ('ai_alert_hop_start', 'Alert hop start and give-up wait', [], True),
        ('ai_give_up_wait', 'Alert hop start and give-up wait', [], True),
        ('patrol_ai_walk_step', 'Patrol walk step', [], False),
        ('patrol_ai_pause_step', 'Patrol pause step', [], False),
        ('ai_pursue_step', 'Pursue step', [], False))
]
# The root calls its room's copies; in the room with two roots, the copies whose callers
# name the root's own name (its table's last column).
PATROL_FAMILIES.append(
    {'body': 'PatrolNoAttackAI_Main', 'heading': 'Patrol behaviour root', 'reader': 'table', 'values': [],
     'counted_in': ['Overview'], 'own_counts': PATROL_ROOMS, 'caller': 'PatrolNoAttackAI_Main',
     'caller_column': 'name',
     'callees': ['patrol_ai_walk_start', 'patrol_ai_walk_step', 'ai_pause_start', 'patrol_ai_pause_step',
                 'patrol_ai_next_point', 'ai_alert_hop_start', 'ai_alert_hop_step', 'ai_pursue_start',
                 'ai_pursue_step', 'ai_give_up_wait', 'patrol_ai_rejoin_route']})
# The spear carrier's loiter, one copy in each of its rooms.
PATROL_FAMILIES.append(
    {'body': 'RaderAzuAI_Loiter', 'heading': 'Spear-guy loiter step', 'reader': 'table', 'values': [],
     'own_counts': [(r'that (\w+) rooms of one area give their spear-carrying NPCs',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]})
FAMILIES += PATROL_FAMILIES

# The roots that drive the patrol handlers above: each copy calls the patrol (and tackle)
# handlers' copies of its own section, the Riz Ere's also its room's give-up copies from
# its row; the floating patroller's two handlers of its own share its table.
PATROL_ROOT_FAMILIES = [
    {'body': 'RizErePatrolAI_Main', 'heading': 'Patrolling Riz Ere behaviour root', 'reader': 'table',
     'address': 'root at', 'values': ['State 14 at', 'State 15 at', 'State 16 at', 'State 17 at'],
     'caller': 'RizErePatrolAI_Main',
     'callees': ['patrol_ai_walk_start', 'patrol_ai_walk_step', 'ai_pause_start', 'patrol_ai_pause_step',
                 'patrol_ai_next_point', 'ai_alert_hop_start', 'ai_alert_hop_step', 'ai_pursue_start',
                 'ai_pursue_step'],
     'own_counts': [(r'drives the patrolling Riz Ere enemies of (\w+) rooms',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    *[{'body': name, 'heading': 'Zid patrol behaviour', 'reader': 'table', 'address': f'`{name}`', 'values': [],
       'own_counts': THREE_DEVOD_EZAVO_ROOMS}
      for name in ('zid_ai_walk_step', 'zid_ai_pause_step')],
    {'body': 'ZidPatrolAI_Main', 'heading': 'Zid patrol behaviour', 'reader': 'table', 'address': 'root',
     'values': ['`zid_ai_walk_step`', '`zid_ai_pause_step`'], 'caller': 'ZidPatrolAI_Main',
     'callees': ['patrol_ai_walk_start', 'ai_pause_start', 'patrol_ai_next_point'],
     'own_counts': THREE_DEVOD_EZAVO_ROOMS},
    {'body': 'RarirPatrolAI_Main', 'heading': 'Patrolling Rarir behaviour', 'reader': 'table', 'values': [],
     'caller': 'RarirPatrolAI_Main',
     'callees': ['patrol_ai_walk_start', 'patrol_ai_walk_step', 'ai_pause_start', 'patrol_ai_pause_step',
                 'patrol_ai_next_point', 'tackle_windup_start', 'tackle_windup_step', 'tackle_dash_step',
                 'tackle_recover_step'],
     'own_counts': [(r'The behaviour exists in (\w+) rooms',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
]
FAMILIES += PATROL_ROOT_FAMILIES

# The ending-credits rooms' routines: tables with a column per room ('| Routine | end_00
# (section 681) | end_01 (section 682) |'), a routine's copies in its row, its values and
# callees in the rows that name them (in its own block or those of 'also'), a
# callee told elsewhere as the callee family's copy in the same section.
CREDITS_ROOMS = ('end_00', 'end_01')
ONCE_IN_EACH_CREDITS_ROOM = [(r'every routine stands once in each credits room',
                              lambda m: [('kSectionsHolding', 2, 0, 0)]),
                             (r'routines of the ending-credits rooms (end_00) and (end_01)',
                              lambda m: [('kSections', 0, 0, 2), ('kCopies', 0, 0, 2)])]
CREDITS_FAMILIES = [
    *[{'body': name, 'heading': heading, 'reader': 'room_columns', 'values': [],
       'own_counts': ONCE_IN_EACH_CREDITS_ROOM}
      for heading, names in (
          ('Credits character movers with scale and rotation',
           ('credits_draw_char_grow_in', 'credits_draw_char_swing_in', 'credits_draw_char_fly_in',
            'credits_draw_char_shrink_out', 'credits_draw_char_turn_out')),
          ('Credits character fades and still drawing',
           ('credits_draw_char_fade_in', 'credits_draw_char_still', 'credits_draw_char_fade_out')),
          ('Credits character drawers with a plain translation',
           ('credits_draw_char_fx_fade_in', 'credits_draw_char_flash_in', 'credits_draw_char_fx_still',
            'credits_draw_char_fx_fade_out')))
      for name in names],
    {'body': 'credits_update_line', 'heading': 'Credits line update', 'reader': 'room_columns',
     'values': ['Font-4 kerning table', 'Font-3 kerning table'], 'copy_table': True,
     'callees': ['credits_draw_char_fade_in', 'credits_draw_char_flash_in', 'credits_draw_char_grow_in',
                 'credits_draw_char_swing_in', 'credits_draw_char_fly_in', 'credits_draw_char_still',
                 'credits_draw_char_fade_out', 'credits_draw_char_shrink_out', 'credits_draw_char_turn_out'],
     'own_counts': [(r'The two copies are the same routine', lambda m: [('kCopies', 0, 0, 2)])]},
    *[{'body': name, 'heading': 'Credits line layout and line-list player', 'reader': 'room_columns',
       'values': values, 'callees': callees, 'also': ['Credits records'],
       'uncounted': 'the copies are known a credits room each, without a count'}
      for name, values, callees in (
          ('credits_layout_line', ['credits pointer word', '23 message buffers', 'ring-index word'], []),
          ('PlayCreditsLineList', [], ['credits_layout_line']))],
    *[{'body': name, 'heading': 'Credits per-frame drawing and set-up', 'reader': 'room_columns', 'values': values,
       'callees': callees, 'also': ['Credits records'], 'callees_by_section': by_section,
       'own_counts': [(r'A script function of each ending-credits room \(end_00, guest section 681; end_01, guest '
                       r'section 682\)', lambda m: [('kSections', 0, 0, 2), ('kCopies', 0, 0, 2)])]}
      for name, values, callees, by_section in (
          ('credits_draw_lines', ['viewport record', 'projection matrix slots', '`CreditsState` block'],
           ['credits_update_line'], ['credits_update_line']),
          ('credits_init', ['`CreditsState` block', 'credits pointer word'], ['credits_draw_lines'], []),
          ('InitCredits', [], ['credits_init'], []))],
    *[{'body': name, 'heading': 'Credits room script functions', 'reader': 'room_columns', 'values': values,
       'prose_values': prose,
       'own_counts': [(r'the two ending-credits rooms, end_00 \(guest section 681\) and end_01 \(guest section 682\)',
                       lambda m: [('kSections', 0, 0, 2), ('kCopies', 0, 0, 2)])]}
      for name, values, prose in (
          ('CreateCreditsNpc', ['room NPC table'],
           {'room NPC table': r'The table starts at guest (' + HEX + r') in end_00 and at (' + HEX + r') in end_01'}),
          ('ScrollNpcX', [], {}), ('ScrollCameraTargetX', [], {}), ('AllocSpriteHeapBlock', [], {}),
          ('FreeSpriteHeapBlock', [], {}))],
]
FAMILIES += CREDITS_FAMILIES

# Subsystem 45: the melee guards' roots, told by a line of rooms and addresses; each copy
# carries its room's strike-side double ('value_names' names it in the data's heading),
# then the addresses of its room's handler copies.
MELEE_STRIKE_SIDE = ('Services of Room NPC behaviours 4',
                     r"`melee_ai_can_strike`:[^\n]*The room double's guest address per room: ([^.]*)\.")
FAMILIES += [
    {'body': 'ZadidiNappingAI_Main', 'heading': 'Napping melee NPC AI root', 'reader': 'room_line',
     'line': r'Copies of the root \(same code in every room; guest addresses\): ([^.]*)\.',
     'values': [], 'room_value_spans': [MELEE_STRIKE_SIDE], 'value_names': ['strike-side double'],
     'caller': 'ZadidiNappingAI_Main',
     'callees': ['zadidi_ai_nap_start', 'zadidi_ai_nap_step', 'zadidi_ai_wake_step', 'ai_look_around_start',
                 'zadidi_ai_look_around_step', 'ai_countdown_to_return', 'zadidi_ai_walk_home_step',
                 'zadidi_ai_lie_down_step'],
     'rooms_without_section': ['dgb_02', 'dgb_07', 'dgb_16'], 'own_counts': [
         # A room a copy: none holds two.
         (r'Copies of the root \(same code in every room', lambda m: [('kSectionsHolding', 2, 0, 0)])]},
    {'body': 'ZadidiPatrolAI_Main', 'heading': 'Patrolling melee NPC AI root', 'reader': 'room_line',
     'line': r'Copies of the root \(same code in both rooms; guest addresses\): ([^.]*)\.',
     'values': [], 'room_value_spans': [MELEE_STRIKE_SIDE], 'value_names': ['strike-side double'],
     'caller': 'ZadidiPatrolAI_Main',
     'callees': ['patrol_ai_walk_start', 'patrol_ai_walk_step', 'ai_pause_start', 'patrol_ai_pause_step',
                 'patrol_ai_next_point', 'ai_alert_hop_start', 'ai_alert_hop_step', 'ai_pursue_start',
                 'ai_pursue_step', 'ai_give_up_wait'],
     'own_counts': [(r'Copies of the root \(same code in both rooms',
                     lambda m: [('kCopies', 0, 0, 2), ('kSections', 0, 0, 2)])]},
    # Subsystem 50: the rooms' entrance, player-point, stick and camera-yaw unit, a table of
    # instance bases and one of each function's offset from its instance's base.
    *[{'body': body, 'heading': 'Entrance, player-point, stick and camera-yaw script functions', 'reader': 'table',
       'address': 'instance base (guest address)', 'values': [],
       'offset_pattern': r'\| `' + name + r'` \| \+(0x[0-9A-Fa-f]+) \|',
       'size_pattern': r'\| `' + name + r'` \| \+0x[0-9A-Fa-f]+ \| (\d+) \|',
       'own_counts': [(r'(\S+) rooms carry one shared unit of five small script-callable functions',
                       lambda m: [('kSections', 0, 0, count_word(m[1]))]),
                      (r'Section (\d+) holds (\w+) instances and section (\d+) (\w+)',
                       lambda m: [('kInSection', int(m[1]), 0, count_word(m[2])),
                                  ('kInSection', int(m[3]), 0, count_word(m[4])), ('kSectionsHolding', 4, 0, 0)])]}
      for body, name in (('DisablePlayerMenusAndAbilities', 'DisablePlayerMenusAndAbilities'),
                         ('WaitForStickDownOnCollider', 'WaitForStickDownOnCollider'),
                         ('GetEntranceCoords', 'GetEntranceCoords'), ('GetOppositeCameraYaw', 'GetOppositeCameraYaw'),
                         ('GetPointAtDistanceAheadOfPlayer', 'GetPointAheadOfPlayer'))],
    # Subsystem 50: the effect ring sent to the partner, a row a room with its room's headings.
    {'body': 'SendEffectRingToPartner', 'heading': 'Effect ring to partner', 'reader': 'table',
     'address': 'guest address', 'values': ['`EffectRingHeadings` at'],
     'own_counts': [(r'`SendEffectRingToPartner` is a native script function that (\w+) room overlays carry, one copy in each',
                     lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]},
    # Subsystem 50: the rooms' effect and screen functions, a column a function in one table.
    *[{'body': name, 'heading': 'Room effect and screen functions', 'reader': 'table', 'address': f'`{name.lower()}`',
       'values': [], 'size_pattern': r'`' + name + r'` \((\d+) bytes',
       'own_counts': [(r'Five native script functions that the same (\w+) room overlays carry',
                       lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for name in ('SpawnEnergyOrbWaveAtEntity', 'SpawnShimmerAtEntity', 'SpawnShimmerAtPartner', 'FlashScreenOverlay')],
    {'body': 'SpawnSparklesAtPartner', 'heading': 'Room effect and screen functions', 'reader': 'table',
     'address': '`spawnsparklesatpartner`, type 2', 'values': [], 'value_names': ['sparkle type'],
     'address_columns': [('`spawnsparklesatpartner`, type 2', [2]), ('`spawnsparklesatpartner`, type 4', [4])],
     'size_pattern': r'`SpawnSparklesAtPartner` with type 2 \((\d+) bytes',
     'own_counts': [(r'the same (\w+) room overlays carry[^\n]*?one of which every room carries twice',
                     lambda m: [('kCopies', 0, 0, 2 * count_word(m[1])), ('kSections', 0, 0, count_word(m[1])),
                                ('kSectionsHolding', 2, 0, count_word(m[1]))])]},
]

# Subsystem 56: the music, second-sequence-player and single-call script functions whose
# services have no address of their own, and the item drops of the point-test rooms.
FAMILIES += [
    *[{'body': name, 'heading': 'Music and second-sequence-player controls', 'reader': 'placements', 'values': []}
      for name in ('SilenceTrackVolumeSet2', 'SwitchToLinkedTracks', 'RequestSeq2TrackReset', 'FadeInSeq2Slot0Over500',
                   'FadeInSeq2Slot0Over1000', 'RestartSeq2Slot0Over2000', 'FadeOutSeq2Slot0Over2000',
                   'FadeInSeq2VariationOver100')],
    *[{'body': name, 'heading': 'Single-call script functions', 'reader': 'placements', 'values': []}
      for name in ('UseMainMusicTracks', 'SilenceMusicTrackSet0', 'AwaitPlayerFlag20AndAbilityOff',
                   'AwaitMusicSilence')],
    {'body': 'DropItemsFromNpc', 'heading': 'Point tests and enemy actions', 'reader': 'placements', 'values': []},
]

# Subsystem 54: the watch tests, direction functions and spirit arrival of the rooms
# whose tables give a column a function, with a row a room (a set of the unit, twice in
# some rooms) and the room's constants, callee and jump table beside them.
WATCH_UNIT_TWICE = (r'\(sections (\d+), (\d+) and (\d+) carry it twice\)|\(twice by sections (\d+), (\d+) and (\d+)\)',
                    lambda m: [('kInSection', int(s), 0, 2) for s in m.groups() if s] +
                              [('kSectionsHolding', 2, 0, 3), ('kSectionsHolding', 3, 0, 0)])
WATCH_UNIT_COUNTS = [(r'In (\w+) room overlays \(guest sections (?:\d+, )*\d+ and \d+\)',
                      lambda m: [('kSections', 0, 0, count_word(m[1]))]),
                     (r'carried by the room overlays of guest sections ((?:\d+, )*\d+ and \d+)',
                      lambda m: [('kSections', 0, 0, len(re.findall(r'\d+', m[1])))]),
                     WATCH_UNIT_TWICE]
SPIRIT_ROOM_COUNTS = [(r'(\w+) area-end rooms \([^)]*\) each carry the same',
                       lambda m: [('kSections', 0, 0, count_word(m[1]))]),
                      (r'Each (?:area-end )?room holds one copy of each function',
                       lambda m: [('kSectionsHolding', 2, 0, 0)])]
FAMILIES += [
    {'body': 'NpcBoxWatch', 'heading': 'NPC watch tests with a carried light', 'reader': 'table',
     'table_after': 'Table of copies', 'address': '`npcboxwatch`', 'values': ['H1 (H2 = H1 + 8)'], 'own_counts': WATCH_UNIT_COUNTS},
    {'body': 'place_model_scaled_xz', 'heading': 'NPC watch tests with a carried light', 'reader': 'table',
     'table_after': 'Table of copies', 'address': '`place_model_scaled_xz`', 'values': [], 'own_counts': WATCH_UNIT_COUNTS},
    {'body': 'NpcLightWatch', 'heading': 'NPC watch tests with a carried light', 'reader': 'table',
     'table_after': 'Table of copies', 'address': '`npclightwatch`', 'values': ['`place_model_scaled_xz`', 'K'], 'own_counts': WATCH_UNIT_COUNTS},
    # Told as GetAngleBetweenPoints, a body of its own beside the float one of that name.
    {'body': 'GetAngleBetweenIntPoints', 'heading': 'Player and NPC direction script functions', 'reader': 'table',
     'table_after': 'Table of copies', 'address': '`getanglebetweenpoints`', 'values': [], 'own_counts': WATCH_UNIT_COUNTS},
    {'body': 'GetPointFromPlayerTowardNpc', 'heading': 'Player and NPC direction script functions',
     'reader': 'table', 'table_after': 'Table of copies', 'address': '`getpointfromplayertowardnpc`', 'values': ['R'], 'cells': {'R': 'single_bits'},
     'own_counts': WATCH_UNIT_COUNTS},
    *[{'body': name, 'heading': 'Spirit effect record and set-up functions', 'reader': 'table',
       'address': f'`{name.lower()}`', 'values': [], 'own_counts': SPIRIT_ROOM_COUNTS}
      for name in ('StarSpiritEffectSyncSound', 'StarSpiritEffectBeginArrival', 'StarSpiritEffectWaitSignal',
                   'StarSpiritEffectBeginHover')],
    *[{'body': name, 'heading': 'Spirit arrival and hover motion', 'reader': 'table', 'address': f'`{name.lower()}`',
       'values': values, 'counted_in': ['Spirit effect record and set-up functions'],
       'own_counts': SPIRIT_ROOM_COUNTS}
      for name, values in (('StarSpiritEffectFunc3', ['its phase jump table']), ('StarSpiritEffectHover', []))],
]

# Subsystems 54 and 55: the sprite cut-out, the tint selectors, the model-centre test, the
# item kept above an NPC, the NPC replaced by a partner and the placement functions.
EACH_COPY_SIZE = r'\((\d+) bytes of guest code each\)'
FAMILIES += [
    # Seven routines in the same three rooms, a column a room; the creator registers its
    # own room's draw routine.
    *[{'body': name, 'heading': 'Sprite cut-out room object', 'reader': 'function_section_columns', 'values': [],
       **({'caller': name, 'callees': ['sprite_cutout_draw']} if name == 'CreateSpriteCutout' else {}),
       'own_counts': [(r'(\w+) room overlays \(guest section \d+, the room \w+; guest section \d+; guest section \d+, '
                       r'the room \w+\) carry the same (\w+) guest routines',
                       lambda m: [('kSections', 0, 0, count_word(m[1])), ('kCopies', 0, 0, count_word(m[1]))]),
                      (r'each routine stands once in each of the (\w+) rooms',
                       lambda m: [('kSectionsHolding', 2, 0, 0)])]}
      for name in ('sprite_cutout_draw', 'CreateSpriteCutout', 'DeleteSpriteCutout', 'SetSpriteCutoutPosition',
                   'SetSpriteCutoutRotation', 'SetSpriteCutoutScale', 'SetSpriteCutoutRaster')],
    # A pair in every overlay that carries it, a column of each's addresses; one room twice.
    *[{'body': name, 'heading': 'Model tint script functions', 'reader': 'table', 'address': f'`{name.lower()}`',
       'values': [], 'size_pattern': size,
       'own_counts': [(r'(\w+) room overlays and the battle-area overlay of guest section \d+ carry the same pair of '
                       r'script API functions \(one room carries the pair twice\)',
                       lambda m: [('kSections', 0, 0, count_word(m[1]) + 1), ('kCopies', 0, 0, count_word(m[1]) + 2),
                                  ('kSectionsHolding', 2, 0, 1), ('kSectionsHolding', 3, 0, 0)]),
                      (r'Section (\d+) \(\w+\) holds the pair twice', lambda m: [('kInSection', int(m[1]), 0, 2)])]}
      for name, size in (('ApplyTintModeToModels', r'\((\d+) and \d+ bytes of guest code\)'),
                         ('StoreTintColors', r'\(\d+ and (\d+) bytes of guest code\)'))],
    {'body': 'CheckModelInsideCharacters', 'heading': 'Model centre inside a character test', 'reader': 'table',
     'values': [], 'size_pattern': EACH_COPY_SIZE,
     'own_counts': [(r'([\w-]+) room overlays \((\w+) of the guest sections (\d+) to (\d+), and section (\d+)\)',
                     lambda m: [('kSections', 0, 0, count_word(m[1])),
                                ('kInSections', int(m[3]), int(m[4]), count_word(m[2])),
                                ('kInSection', int(m[5]), 0, 1)]),
                    (r'All (\d+) copies are identical', lambda m: [('kCopies', 0, 0, int(m[1]))])]},
    # A sentence of copies each, '398 0x80240040 (the representative); 368 0x80240040; ...'.
    {'body': 'KeepItemAboveNpc', 'heading': 'Item entity kept above an NPC', 'reader': 'pair_lists', 'values': [],
     'size_pattern': EACH_COPY_SIZE,
     'own_counts': [(r'carried as identical copies by (\d+) room overlays', lambda m: [('kSections', 0, 0, int(m[1]))]),
                    (r'(\d+) in all, all at the same address: \d+ (' + HEX + r')',
                     lambda m: [('kCopies', 0, 0, int(m[1])), ('kAtAddress', int(m[2], 16), 0, int(m[1]))])]},
    {'body': 'ReplaceNpcWithPartner', 'heading': 'NPC replaced by a partner', 'reader': 'pair_lists', 'values': [],
     'size_pattern': EACH_COPY_SIZE,
     'own_counts': [(r'carried as identical copies by (\d+) room overlays', lambda m: [('kSections', 0, 0, int(m[1]))]),
                    (r'Copies \(section, guest address\), (\d+) in all', lambda m: [('kCopies', 0, 0, int(m[1]))])]},
    # Four functions in the same six rooms, a row of each's copies ('| `PlaceNpc` | 248
    # bytes | 673 0x80240290; ...'). `PlaceNpc` is also the name of a script API function.
    *[{'body': body, 'name': name, 'heading': 'Placement and script-value functions', 'reader': 'copies_cells',
       'values': [], 'size_pattern': r'\| `' + name + r'` \| (\d+) bytes \|',
       'own_counts': [(r'each function is present in (\d+) overlays', lambda m: [('kSections', 0, 0, int(m[1]))])]}
      for body, name in (('PlaceNpcAtRest', 'PlaceNpc'), ('PlacePlayer', 'PlacePlayer'),
                         ('AdvanceBufferPos', 'AdvanceBufferPos'), ('IsFloatGreater', 'IsFloatGreater'))],
]

# Subsystem 55: the vertex wave and its rooms' script functions, the tint fog pulse, the
# back overlay at the player, the screen, camera and partner functions, the spinning bar,
# the ribbon set and the item toss.
SCREEN_CAMERA_PARTNER = (('SetFrontOverlayRgb', 'SetFrontOverlayRgb'),
                         ('SetIndexedCameraFieldOfView', 'SetCameraFieldOfView'),
                         ('SetFrontOverlayKindAndAmount', 'SetFrontOverlayKindAndAmount'),
                         ('TestPlayerFullyRestored', 'TestPlayerFullyRestored'),
                         ('StashPartnerAndDismiss', 'StashPartnerAndDismiss'),
                         ('RequestPartnerById', 'RequestPartnerById'), ('SuspendPartnerScript', 'SuspendPartnerScript'))
RIBBON_FUNCTIONS = (('CreateRibbonSet', ['state word', '`queue_ribbon_draw`'], r'`CreateRibbonSet` (\d+)'),
                    ('SetRibbonPoint', [], r'`SetRibbonPoint` (\d+)'), ('SetRibbonAngle', [], r'`SetRibbonAngle` (\d+)'),
                    ('RibbonNoOp', [], r'`RibbonNoOp` (\d+)'), ('LoadRibbonData', ['range table'], r'`LoadRibbonData` (\d+)'),
                    ('draw_ribbons', ['state word', 'angle offset (f64)', 'setup display list', '`sample_ribbon_path`'],
                     r'`draw_ribbons` ([\d,]+) bytes'))
FAMILIES += [
    {'body': 'unkVtxFunc001', 'heading': 'Per-vertex wave animation', 'reader': 'copy_list', 'values': [],
     'line': r'Copies of `unkVtxFunc001` \(section, guest address\), \d+ in all, identical: ([^\n]*?)\. Each',
     'size_pattern': r'Copies of `unkVtxFunc001`[^\n]*Each copy is (\d+) bytes',
     'own_counts': [(r'Copies of `unkVtxFunc001` \(section, guest address\), (\d+) in all',
                     lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]},
    {'body': 'appendGfx_vertex_wave', 'heading': 'Per-vertex wave animation', 'reader': 'copy_list',
     'value_table': True, 'values': ['n', 'Phase word'], 'caller': 'appendGfx_vertex_wave', 'callees': ['unkVtxFunc001'],
     'size_pattern': r'Copies of `appendGfx_vertex_wave`[^\n]*Each copy is (\d+) bytes',
     'own_counts': [(r'Copies of `appendGfx_vertex_wave`, (\d+) in all',
                     lambda m: [('kCopies', 0, 0, int(m[1])), ('kSectionsHolding', 2, 0, int(m[1]) // 2)])]},
    {'body': 'AnimateModelTintFog', 'heading': 'Model tint fog animation', 'reader': 'copy_list',
     'line': r'- `AnimateModelTintFog`, \d+ copies: ([^\n]*)', 'value_table': True,
     'values': ['cycle word T (f32)', 'scale K (f64)'], 'size_pattern': r'`AnimateModelTintFog` (\d+) bytes',
     'own_counts': [(r'`AnimateModelTintFog`, (\d+) copies',
                     lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]},
    {'body': 'ResetModelTintSelector', 'heading': 'Model tint fog animation', 'reader': 'copy_list', 'values': [],
     'line': r'- `ResetModelTintSelector`, \d+ copies, identical: ([^\n]*)',
     'size_pattern': r'`ResetModelTintSelector` (\d+) bytes',
     'own_counts': [(r'`ResetModelTintSelector`, (\d+) copies',
                     lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]},
    {'body': 'UpdateBackOverlayAtPlayer', 'heading': 'Back screen overlay following the player', 'reader': 'copy_list',
     'values': [], 'line': r'Copies \(section, guest address\), \d+ in all, identical: ([^\n]*?)\. Each',
     'own_counts': [(r'Copies \(section, guest address\), (\d+) in all',
                     lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]},
    *[{'body': body, 'heading': 'Screen overlay, camera and partner script functions', 'reader': 'table',
       'address': f'`{name.lower()}`', 'values': [], 'size_pattern': r'\| `' + name + r'` \| (\d+) \|',
       'own_counts': [(r'(\w+) room overlays share one group of seven native script functions',
                       lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for body, name in SCREEN_CAMERA_PARTNER],
    *[{'body': name, 'heading': 'Spinning NPC bar and its event handler', 'reader': 'table',
       'address': f'`{name.lower()}`', 'values': [value], 'size_pattern': size,
       'own_counts': [(r'Copies: present in (\d+) overlays',
                       lambda m: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))])]}
      for name, value, size in (('RunSpinningNpcBar', 'sound table', r'Each copy of `RunSpinningNpcBar` is ([\d,]+) bytes'),
                                ('spinning_bar_event_handler', 'goal script',
                                 r'each copy of `spinning_bar_event_handler` (\d+) bytes'))],
    *[{'body': name, 'heading': 'Ribbon set drawn through a render hook', 'reader': 'table',
       'address': f'`{name.lower()}`', 'values': values, 'values_by_section': bool(values), 'size_pattern': size,
       'own_counts': [(r'(\w+) room overlays \(sections \d+ and \d+\) carry a set',
                       lambda m: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))])]}
      for name, values, size in RIBBON_FUNCTIONS],
    {'body': 'TossItemEntityTo', 'heading': 'Tossing an item entity to a point', 'reader': 'copy_list', 'values': [],
     'line': r'all identical \(section, guest address\): ([^\n]*?)\. Each',
     'own_counts': [(r'present in one room overlay and in (\w+) battle-area overlays, (\w+) copies in all \(one battle '
                     r'area holds (\w+)\)',
                     lambda m: [('kSections', 0, 0, count_word(m[1]) + 1), ('kCopies', 0, 0, count_word(m[2])),
                                ('kSectionsHolding', count_word(m[3]), 0, 1),
                                ('kSectionsHolding', count_word(m[3]) + 1, 0, 0)])]},
    *[{'body': body, 'heading': 'Script functions of the vertex-wave rooms', 'reader': 'copy_list',
       'line': r'\| `' + name + r'` \([^)]*\) \| ([^|]*) \|', 'values': values, 'cells': cells,
       **({'value_row': name} if values else {}), **callees,
       'size_pattern': r'`' + name + r'` (\d+)',
       'own_counts': [(r'(?<=\| )`' + name + r'` \((\d+)[,)]', lambda m: [('kCopies', 0, 0, int(m[1]))])]}
      for body, name, values, cells, callees in (
          ('CosineBlendValueDegrees', 'CosineBlendValueDegrees', [], {}, {}),
          ('room_resolve_script_npc', 'resolve_script_npc', [], {}, {}),
          ('GetNpcPositionWithBob', 'GetNpcPositionWithBob', ['bob phase word'], {},
           {'caller': 'GetNpcPositionWithBob', 'callees': ['room_resolve_script_npc']}),
          ('GetOffsetPointNearNpc0', 'GetOffsetPointNearNpc0', ['radius R'], {'radius R': 'single'}, {}))],
]

# Counts the lists write as words.
WORDS = {'one': 1, 'two': 2, 'three': 3, 'four': 4, 'five': 5, 'six': 6, 'seven': 7, 'eight': 8, 'nine': 9, 'ten': 10,
         'eleven': 11, 'twelve': 12, 'fourteen': 14, 'fifteen': 15, 'sixteen': 16, 'twenty': 20, 'thirty': 30, 'forty': 40,
         'fifty': 50, 'eighteen': 18}


def count_word(text):
    """A count in digits or words ('27', 'six', 'Twenty-six')."""
    if text.isdigit():
        return int(text)
    parts = text.lower().split('-')
    if not all(part in WORDS for part in parts):
        raise Failure(f'cannot read the count "{text}"')
    return sum(WORDS[part] for part in parts)

# Sentences that count a family's copies, and the counts they state. Each reader gives
# (kind, first, last, count) tuples; `ranges` holds the section ranges the lists name.
COUNT_READERS = [
    (r'exists in (\d+) copies in (\d+) overlays',
     lambda m, r: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[2]))]),
    (r'exists in (\d+) copies, one in each of (\d+) room overlays',
     lambda m, r: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[2]))]),
    (r'each of (\d+) room overlays carries its own copy',
     lambda m, r: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))]),
    (r'(\d+) copies lie in room overlays and (\d+) in battle areas',
     lambda m, r: [('kInSections', *r['room'], int(m[1])), ('kInSections', *r['battle'], int(m[2]))]),
    (r'sections (\d+) and (\d+) carry two copies each',
     lambda m, r: [('kInSection', int(m[1]), 0, 2), ('kInSection', int(m[2]), 0, 2)]),
    (r'at (' + HEX + r') \((\d+) copies\)', lambda m, r: [('kAtAddress', int(m[1], 16), 0, int(m[2]))]),
    (r'exists in (\d+) copies, in (\w+) room overlays',
     lambda m, r: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, count_word(m[2]))]),
    (r'(\d+) room overlays carry, (\d+) copies in all: (\d+) rooms carry one copy, (\w+) rooms carry two and '
     r'(\w+) rooms carry three',
     lambda m, r: [('kSections', 0, 0, int(m[1])), ('kCopies', 0, 0, int(m[2])),
                   ('kSectionsHolding', 2, 0, count_word(m[4]) + count_word(m[5])),
                   ('kSectionsHolding', 3, 0, count_word(m[5])), ('kSectionsHolding', 4, 0, 0),
                   ('kSections', 0, 0, int(m[3]) + count_word(m[4]) + count_word(m[5]))]),
    (r'(\d+) rooms carry it, (\d+) copies in all: (\w+) rooms hold it two or three times',
     lambda m, r: [('kSections', 0, 0, int(m[1])), ('kCopies', 0, 0, int(m[2])),
                   ('kSectionsHolding', 2, 0, count_word(m[3])), ('kSectionsHolding', 4, 0, 0)]),
    (r'exists as (\d+) copies', lambda m, r: [('kCopies', 0, 0, int(m[1]))]),
    (r'(\d+) room overlays carry, (\d+) copies in all: sections (\d+) and (\d+) hold two copies each and section '
     r'(\d+) holds three',
     lambda m, r: [('kSections', 0, 0, int(m[1])), ('kCopies', 0, 0, int(m[2])), ('kInSection', int(m[3]), 0, 2),
                   ('kInSection', int(m[4]), 0, 2), ('kInSection', int(m[5]), 0, 3),
                   ('kSectionsHolding', 2, 0, 3), ('kSectionsHolding', 4, 0, 0)]),
    (r'(\d+) copies in (\d+) room overlays \(section (\d+) holds two\)',
     lambda m, r: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[2])), ('kInSection', int(m[3]), 0, 2),
                   ('kSectionsHolding', 2, 0, 1)]),
    (r'carried by (\d+) room overlays \((\d+) copies; section (\d+) holds two',
     lambda m, r: [('kSections', 0, 0, int(m[1])), ('kCopies', 0, 0, int(m[2])), ('kInSection', int(m[3]), 0, 2),
                   ('kSectionsHolding', 2, 0, 1)]),
    # At most N copies in one overlay, and one overlay holds that many.
    (r'linked into (\d+) battle-area overlays, (\d+) copies in all; one overlay holds up to (\w+) of them',
     lambda m, r: [('kSections', 0, 0, int(m[1])), ('kCopies', 0, 0, int(m[2])),
                   ('kSectionsHolding', count_word(m[3]), 0, 1), ('kSectionsHolding', count_word(m[3]) + 1, 0, 0)]),
    (r'([\w-]+) room overlays and ([\w-]+) battle-area overlays carry the function, (\d+) times in all',
     lambda m, r: [('kSections', 0, 0, count_word(m[1]) + count_word(m[2])), ('kCopies', 0, 0, int(m[3]))]),
    (r'(\d+) identical copies stand in (\d+) room overlays',
     lambda m, r: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[2]))]),
    # '..., three of them more than once (54 copies in all)', '..., one of them twice (27 ...)'.
    (r'([\w-]+) room overlays carry the function, (\w+) of them (?:more than once|twice) \((\d+) copies in all\)',
     lambda m, r: [('kSections', 0, 0, count_word(m[1])), ('kCopies', 0, 0, int(m[3])),
                   ('kSectionsHolding', 2, 0, count_word(m[2]))]),
    (r'(\d+) room overlays carry it, one copy each',
     lambda m, r: [('kCopies', 0, 0, int(m[1])), ('kSections', 0, 0, int(m[1]))]),
    (r'Copies: (\d+), one row each', lambda m, r: [('kCopies', 0, 0, int(m[1]))]),
    (r'Rooms (\d+), (\d+) and (\d+) carry two copies, each with its own',
     lambda m, r: [('kInSection', int(m[1]), 0, 2), ('kInSection', int(m[2]), 0, 2), ('kInSection', int(m[3]), 0, 2),
                   ('kSectionsHolding', 2, 0, 3)]),
    (r'(\w+) room overlays carry a copy; both',
     lambda m, r: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))]),
    (r'(\w+) room overlays carry it, each with its own',
     lambda m, r: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))]),
    (r'The (\w+) room overlays hold the same guest routine',
     lambda m, r: [('kCopies', 0, 0, count_word(m[1])), ('kSections', 0, 0, count_word(m[1]))]),
    # Every overlay carries one copy and the one named two: one copy more than overlays.
    (r'([\w-]+) room overlays carry a copy; section (\d+) \(\w+\) carries two',
     lambda m, r: [('kSections', 0, 0, count_word(m[1])), ('kCopies', 0, 0, count_word(m[1]) + 1),
                   ('kInSection', int(m[2]), 0, 2), ('kSectionsHolding', 2, 0, 1)]),
    # One battle-area copy and the rest in room sections: the sections that hold one
    # are the room sections and the battle area's.
    (r'one in battle-area section (\d+) and (\d+) in (\d+) room sections, (\w+) of which hold two or four copies',
     lambda m, r: [('kInSection', int(m[1]), 0, 1), ('kInSections', *r['room'], int(m[2])),
                   ('kSections', 0, 0, int(m[3]) + 1), ('kSectionsHolding', 2, 0, count_word(m[4]))]),
]

# Statements about families' copies that count something other than their rows: the
# families they speak of and the reason; they are listed, never checked.
OTHER_COUNTS = [
    (r'every one of the five rooms carries its own copy of four further functions',
     ('spell_caster_watch_start', 'spell_caster_windup_wait'),
     'three of the five rooms (kpa_03, kpa_08, kpa_51) are named without the addresses of their copies'),
    (r'112 copies each, in 109 room overlays and 3 battle areas',
     ('ScrollTexPanOffsets', 'ScrollTexPanOffsetsEveryStep'),
     'the 109 room copies of each lie in 107 room overlays (sections 450 and 452 hold two '
     'of each), so 109 counts copies, not overlays'),
]

# Where the lists name the sections of the overlay families (a fallback when they do not).
RANGE_READERS = [
    ('room', r'Room overlays are sections (\d+) to (\d+)'),
    ('battle', r'battle areas are sections (\d+) to (\d+)'),
]
DEFAULT_RANGES = {'room': (306, 686), 'battle': (178, 219)}


class Failure(Exception):
    pass


def blocks(texts):
    """The headed blocks of the lists: (heading, body text), in order."""
    out = []
    for text in texts:
        heading, lines = None, []
        for line in text.splitlines():
            if line.startswith('# '):
                if heading is not None:
                    out.append((heading, '\n'.join(lines)))
                heading, lines = line[2:].strip(), []
            else:
                lines.append(line)
        if heading is not None:
            out.append((heading, '\n'.join(lines)))
    return out


def title_of(heading):
    """A heading without its number: 'Unit 4.2: Texture-pan ...' -> 'Texture-pan ...'."""
    return heading.split(':', 1)[1].strip() if ':' in heading else heading


def markdown_tables(text):
    """Every table of a list's text: a list of rows (lists of cell texts), header first."""
    tables, current = [], []
    for line in text.splitlines() + ['']:
        stripped = line.strip()
        if stripped.startswith('|') and stripped.endswith('|'):
            cells = [c.strip().replace('\\|', '|') for c in re.split(r'(?<!\\)\|', stripped[1:-1])]
            if not all(re.fullmatch(r':?-{3,}:?', c) for c in cells):
                current.append(cells)
        elif current:
            tables.append(current)
            current = []
    return tables


def number(cell, what):
    cell = cell.strip('` ')
    try:
        return int(cell, 16) if cell.lower().startswith('0x') else int(cell)
    except ValueError:
        raise Failure(f'{what}: cannot read "{cell}"')


def address_in_text(cell, what):
    """The one guest address a cell names among its words ('player floor collider, guest 0x8015A552')."""
    found = re.findall(HEX, cell)
    if len(found) != 1:
        raise Failure(f'{what}: cannot read "{cell}"')
    return int(found[0], 16)


def signed_width(cell, what):
    """The bytes of a signed width ('s16' or 'signed 16-bit' -> 2)."""
    m = re.fullmatch(r'`?s(8|16|32)`?|signed (8|16|32)-bit', cell.strip())
    if not m:
        raise Failure(f'{what}: cannot read "{cell}"')
    return int(m[1] or m[2]) // 8


def quoted_text(cell, what):
    """The text in double quotes of a cell ('"iwa_01_CleftAI_Main"'), kept as text."""
    m = re.fullmatch(r'"([^"\\]+)"', cell.strip())
    if not m:
        raise Failure(f'{what}: cannot read "{cell}"')
    return m[1]


def guest_after_offset(cell, what):
    """The guest address of a 'cartridge offset / guest address' cell ('0x879F94 / 0x802403B4')."""
    m = re.fullmatch(r'`?(' + HEX + r')\s*/\s*(' + HEX + r')`?', cell.strip())
    if not m:
        raise Failure(f'{what}: cannot read "{cell}"')
    return int(m[2], 16)


def leading_address(cell, what):
    """The guest address a cell starts with ('0x802416BC: rider ids 50 to 55')."""
    m = re.match(r'`?(' + HEX + r')\b', cell.strip())
    if not m:
        raise Failure(f'{what}: cannot read "{cell}"')
    return int(m[1], 16)


def leading_offset(cell, what):
    """The offset a cell starts with ('+0x94 (actor variable 3)')."""
    m = re.match(r'`?\+(' + HEX + r')\b', cell.strip())
    if not m:
        raise Failure(f'{what}: cannot read "{cell}"')
    return int(m[1], 16)


def plus_offset(cell, what):
    """The offset of a field cell ('+0x1B')."""
    m = re.fullmatch(r'`?\+(' + HEX + r')`?', cell.strip())
    if not m:
        raise Failure(f'{what}: cannot read "{cell}"')
    return int(m[1], 16)


def slash_pair(cell, what):
    """The two numbers of a cell 'own / other' ('+0x96 / +0x97', '0x10000000 / 0x20000000')."""
    m = re.fullmatch(r'`?\+?(' + HEX + r')`?\s*/\s*`?\+?(' + HEX + r')`?', cell.strip())
    if not m:
        raise Failure(f'{what}: cannot read "{cell}"')
    return [int(m[1], 16), int(m[2], 16)]


def addresses_in(cell, what):
    """Every guest address a cell names, in order ('0x80224D60, then 0x80224D64')."""
    found = [int(a, 16) for a in re.findall(HEX, cell)]
    if not found:
        raise Failure(f'{what}: cannot read "{cell}"')
    return found


def float_point(cell, what):
    """The three floats of a point cell ('(−110.0, 80.0, −146.0)')."""
    m = re.fullmatch(r'\((-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\)', cell.strip().replace('−', '-'))
    if not m:
        raise Failure(f'{what}: cannot read "{cell}"')
    return [float(v) for v in m.groups()]


def variant_letter(cell, what):
    """A variant's letter as its number ('A' 0, 'B' 1, ...)."""
    if not re.fullmatch(r'[A-Z]', cell.strip()):
        raise Failure(f'{what}: cannot read "{cell}"')
    return ord(cell.strip()) - ord('A')


def player_stat(cell, what):
    """The player's stat a cell names: HP 0, FP 1."""
    stats = {'HP': 0, 'FP': 1}
    if cell.strip() not in stats:
        raise Failure(f'{what}: cannot read "{cell}"')
    return stats[cell.strip()]


def single_bits(cell, what):
    """The bits of a single-precision value ('40.0' -> 0x42200000)."""
    text = cell.strip('` ').replace('\u2212', '-')
    if not re.fullmatch(r'-?\d+\.\d+', text):
        raise Failure(f'{what}: cannot read "{cell}"')
    return struct.unpack('>I', struct.pack('>f', float(text)))[0]


def single(cell, what):
    """A single-precision value as a float ('70.0' -> 70.0)."""
    text = cell.strip('` ').replace('\u2212', '-')
    if not re.fullmatch(r'-?\d+\.\d+', text):
        raise Failure(f'{what}: cannot read "{cell}"')
    return float(text)


def signed_word(cell, what):
    """A signed number as its 32-bit word ('\u221262' -> 0xFFFFFFC2)."""
    text = cell.strip('` ').replace('\u2212', '-')
    if not re.fullmatch(r'-?\d+', text):
        raise Failure(f'{what}: cannot read "{cell}"')
    return int(text) & 0xFFFFFFFF


# Readers of value cells that are not plain numbers, by the name a family gives them.
CELL_READERS = {'address_in_text': address_in_text, 'signed_width': signed_width, 'quoted_text': quoted_text,
                'guest_after_offset': guest_after_offset, 'leading_address': leading_address,
                'leading_offset': leading_offset, 'plus_offset': plus_offset, 'player_stat': player_stat,
                'slash_pair': slash_pair, 'addresses_in': addresses_in, 'float_point': float_point,
                'variant_letter': variant_letter,
                'single_bits': single_bits, 'signed_word': signed_word, 'single': single}


# A room's name: three letters, an underscore and its number or label ('omo_01', 'trd_s430',
# 'omo_x674'), or a room known by its section alone ('x491').
ROOM_NAME = r'[a-z]{3}_[a-z0-9]+|x\d+'
# The columns that give a row's section: its number alone, or first among its cartridge
# offset and size ('guest section, cartridge offset, size': '664, 0xD9AEF0, 0x25E0').
SECTION_HEADERS = ('section', 'guest section', 'room section', 'section index')
SECTION_FIRST = r'(?:guest |room )?section,[^|]*'
SECTION_CELL = r'(\d+)(?:, ' + HEX + r')*'


def room_section_pairs(table):
    """The (room, section) pairs one table gives: a room column beside a section column
    (or one that names the section first), a section cell that names its room ('521
    (jan_00)'), or a header or first cell that does ('end_00 (section 681)')."""
    header = [h.lower().strip() for h in table[0]]
    pairs = []
    for cell in table[0] + [row[0] for row in table[1:] if row]:
        m = re.fullmatch(r'`?(' + ROOM_NAME + r')`? \((?:guest )?section (\d+)\)', cell.strip())
        if m:
            pairs.append((m[1], int(m[2])))
    room_column = next((i for i, h in enumerate(header) if h in ('room', 'room label')), None)
    section_column = next((i for i, h in enumerate(header) if h in SECTION_HEADERS or re.fullmatch(SECTION_FIRST, h)),
                          None)
    named_column = header.index('section (room)') if 'section (room)' in header else None
    for row in table[1:]:
        if len(row) != len(header):
            continue
        if room_column is not None and section_column is not None:
            room = re.fullmatch(ROOM_NAME, row[room_column].strip('` '))
            section = re.fullmatch(SECTION_CELL, row[section_column].strip('` '))
            if room and section:
                pairs.append((room[0], int(section[1])))
        if named_column is not None:
            # '521 (jan_00)', '521 (jan_00), the representative'
            m = re.match(r'(\d+) \(`?(' + ROOM_NAME + r')`?\)(?:,|$)', row[named_column].strip())
            if m:
                pairs.append((m[2], int(m[1])))
    return pairs


def room_sections(all_blocks):
    """Room name -> section, from every table of every block that pairs them
    (room_section_pairs). Two tables that give one room two sections fail."""
    rooms, where = {}, {}
    for heading, text in all_blocks:
        for table in markdown_tables(text):
            for room, section in room_section_pairs(table):
                if rooms.setdefault(room, section) != section:
                    raise Failure(f'room {room}: section {rooms[room]} in "{title_of(where[room])}", '
                                  f'section {section} in "{title_of(heading)}"')
                where.setdefault(room, heading)
    return rooms


def read_table(family, text, rooms, unresolved):
    """Copies from the family's table of copies: one row each."""
    whole = text
    if 'table_after' in family:
        # One block gives several functions, a caption before each one's table.
        if family['table_after'] not in text:
            raise Failure(f"{family['body']}: no \"{family['table_after']}\" before its table")
        text = text[text.index(family['table_after']):]
    for table in markdown_tables(text):
        header = table[0]
        lowered = [h.lower() for h in header]
        address_name = family.get('address', 'guest address')
        # A family marked 'values_by_section' takes its values from a table of sections.
        row_values = [] if family.get('values_by_section') else family['values']
        if address_name not in lowered or not all(v in header for v in row_values):
            continue
        address_column = lowered.index(address_name)
        section_column = next((i for i, h in enumerate(lowered) if h in ('guest section', 'section')), None)
        room_column = lowered.index('room') if 'room' in lowered else None
        copies = []
        rows = table[1:]
        if 'row_of' in family:
            # A table of several functions' copies: the rows whose named column is this one.
            if family['row_of'] not in lowered:
                continue
            rows = [row for row in rows if row[lowered.index(family['row_of'])].strip('` ') == family['body']]
        for row in rows:
            room = row[room_column].strip('` ') if room_column is not None else ''
            room = '' if room in ('-', '–') else room  # a room the table does not name
            if section_column is not None and row[section_column].strip():
                section = number(row[section_column], family['body'] + ' section')
            elif room in rooms:
                section = rooms[room]
            else:
                unresolved.append((family['body'], room or row[address_column]))
                continue
            cells = family.get('cells', {})
            values = [CELL_READERS[cells[v]](row[header.index(v)], f"{family['body']} {v}") if v in cells else
                      number(row[header.index(v)], f"{family['body']} {v}") for v in row_values]
            # A cell of two values (a reader that gives a list) gives both, in order.
            values = [part for value in values for part in (value if isinstance(value, list) else [value])]
            # 'address_columns': a room holds one copy a column, each with the values given
            # beside its column's name.
            for column, extra in family.get('address_columns', [(address_name, [])]):
                if column not in lowered:
                    raise Failure(f"{family['body']}: no column \"{column}\"")
                address_cell = row[lowered.index(column)]
                address = (CELL_READERS[family['address_cell']](address_cell, family['body'] + ' address')
                           if 'address_cell' in family else number(address_cell, family['body'] + ' address'))
                if 'offset_pattern' in family:
                    # The table gives its unit's base; the function lies at its own offset from it.
                    offset = re.search(family['offset_pattern'], whole)
                    if not offset:
                        raise Failure(f"{family['body']}: no offset from its unit's base")
                    address += int(offset[1], 16)
                copies.append((section, address, values + list(extra), room))
        if family.get('values_by_section'):
            by_section = values_by_section(family, text)
            if any(c[0] not in by_section for c in copies):
                raise Failure(f"{family['body']}: a section without its values")
            copies = [(section, address, by_section[section], room) for section, address, _, room in copies]
        return copies_with_section_values(family, whole, copies)
    raise Failure(f"{family['body']}: no table of copies with the columns {row_values}")


def values_by_section(family, text):
    """{section: values} from the table whose first column is the guest section and
    whose columns include every value of the family."""
    for table in markdown_tables(text):
        header = table[0]
        if header[0].lower() not in ('guest section', 'section') or not all(v in header for v in family['values']):
            continue
        return {number(row[0], family['body'] + ' section'):
                [number(row[header.index(v)], f"{family['body']} {v}") for v in family['values']] for row in table[1:]}
    raise Failure(f"{family['body']}: no table of sections with the columns {family['values']}")


def copies_with_section_values(family, text, copies):
    """The copies with the values the block gives per section after their own: read with the
    family's 'section_values' pattern (section, value...) or from its 'section_rows' of a
    table with a column per section."""
    if 'shared_values' in family:
        # Values the block gives once for every copy (the copies read their data at the same
        # addresses): one pattern of one address each, in the record's order.
        shared = []
        for label, pattern in family['shared_values']:
            m = re.search(pattern, text)
            if not m:
                raise Failure(f"{family['body']}: no value for its {label}")
            shared.append(int(m[1], 16))
        copies = [(section, address, own + shared, room) for section, address, own, room in copies]
    if 'section_values' not in family and 'section_rows' not in family:
        return copies
    values = {}
    for m in re.finditer(family.get('section_values', r'(?!)'), text):
        values.setdefault(int(m[1]), [int(v, 16) for v in m.groups()[1:]])
    if 'section_rows' in family:
        for section, rows in section_columns(family, text, family['body']).items():
            values[section] = values.get(section, []) + rows
    for section, _, _, _ in copies:
        if section not in values:
            raise Failure(f"{family['body']}: no value for section {section}")
    return [(section, address, own + values[section], room) for section, address, own, room in copies]


def read_address_lists(family, text):
    """Copies from lists of the form 'at ADDR (N copies): sections a, b, c.' and
    'one copy each: section S at A; section S at A and at B; ...'."""
    copies = []
    for line in text.splitlines():
        grouped = re.match(r'- at (' + HEX + r') \(\d+ copies\): sections ([\d, ]+)\.', line)
        if grouped:
            address = int(grouped[1], 16)
            for section in grouped[2].split(','):
                copies.append((int(section), address, [], ''))
            continue
        if re.match(r'- (one copy each|battle areas):', line):
            for m in re.finditer(r'section (\d+) at (' + HEX + r')((?: and at ' + HEX + r')*)', line):
                for address in [m[2]] + re.findall(HEX, m[3]):
                    copies.append((int(m[1]), int(address, 16), [], ''))
    if not copies:
        raise Failure(f"{family['body']}: no lists of copies")
    return copies


def read_section_lists(family, text):
    """Copies from a list of the form 'Copies by section index (guest addresses):
    179: 0x80218B10; 347: 0x80240000, 0x80240F20; ...'."""
    listed = re.search(r'Copies by section index \(guest addresses\): ([^\n]*?)\.(?:\s|$)', text)
    if not listed:
        raise Failure(f"{family['body']}: no list of copies by section")
    copies = []
    for entry in listed[1].split(';'):
        m = re.fullmatch(r'\s*(\d+): (' + HEX + r'(?:, ' + HEX + r')*)\s*', entry)
        if not m:
            raise Failure(f"{family['body']}: cannot read \"{entry.strip()}\"")
        for address in m[2].split(', '):
            copies.append((int(m[1]), int(address, 16), [], ''))
    return copies


def read_section_address_lists(family, text):
    """Copies from a sentence of the form '... by section and guest address: section 180:
    0x80218840, 0x80218910; section 181: 0x80218000; ...'."""
    listed = re.search(r'by section and guest address: (section [^\n]*?)\.(?:\s|$)', text)
    if not listed:
        raise Failure(f"{family['body']}: no list of copies by section and guest address")
    copies = []
    for entry in listed[1].split(';'):
        m = re.fullmatch(r'\s*section (\d+): (' + HEX + r'(?:, ' + HEX + r')*)\s*', entry)
        if not m:
            raise Failure(f"{family['body']}: cannot read \"{entry.strip()}\"")
        for address in m[2].split(', '):
            copies.append((int(m[1]), int(address, 16), [], ''))
    return copies


def read_pair_lists(family, text):
    """Copies from a list of the form 'Copies (section, guest address), 44 in all: 590
    0x80241D18; 307 0x80242D8C; ...'. With 'variants', each copy's values are those of its
    section's variant: a table '| Variant | Copies | Sections |' gives the sections of each
    (and how many copies it has), a table with a column per variant ('Variant A') the
    values, one row per value, named by the start of its first cell."""
    name = family['body']
    if 'pairs' in family:
        # '(section: function address, value address)...: 573: 0x80240C00, 0x80242348; ...'
        listed = re.search(family['pairs'] + r'[^:\n]*: (\d+: ' + HEX + r', ' + HEX + r'(?:; \d+: ' + HEX + r', ' +
                           HEX + r')*)', text)
        if not listed:
            raise Failure(f'{name}: no list of copies by section, guest address and value')
        return [(int(section), int(address, 16), [int(value, 16)], '') for section, address, value in
                re.findall(r'(\d+): (' + HEX + r'), (' + HEX + r')', listed[1])]
    # A pair may carry a remark in brackets ('398 0x80240040 (the representative); ...').
    pair = r'\d+ ' + HEX + r'(?: \([^()\n]*\))?'
    listed = re.search(r'`' + re.escape(name) + r'`, \d+ copies \(section, guest address\)[^:\n]*: (' + pair +
                       r'(?:; ' + pair + r')*)', text)
    listed = listed or re.search(r'\(section, guest address\)[^:\n]*: (' + pair + r'(?:; ' + pair + r')*)', text)
    if not listed:
        raise Failure(f'{name}: no list of copies by section and guest address')
    copies = [(int(section), int(address, 16), [], '') for section, address in
              re.findall(r'(\d+) (' + HEX + r')', listed[1])]
    if 'section_table' in family:
        # A table of the family's one value and the sections of the copies that have it.
        by_section = {}
        for table in markdown_tables(text):
            lowered = [h.lower() for h in table[0]]
            if family['section_table'] in lowered and family['values'][0] in lowered:
                for row in table[1:]:
                    value = number(row[lowered.index(family['values'][0])], name)
                    for section in re.findall(r'\d+', row[lowered.index(family['section_table'])]):
                        by_section[int(section)] = [value]
        missing = [c[0] for c in copies if c[0] not in by_section]
        if missing:
            raise Failure(f'{name}: no value for section {missing[0]}')
        return [(section, address, by_section[section], room) for section, address, _, room in copies]
    if not family.get('variants'):
        return copies
    values, sections = {}, {}
    for table in markdown_tables(text):
        lowered = [h.lower() for h in table[0]]
        columns = {m[1]: i for i, h in enumerate(table[0]) if (m := re.fullmatch(r'Variant (\w+)', h))}
        if columns:
            for variant, i in columns.items():
                rows = [[row for row in table[1:] if row[0].lower().startswith(v)] for v in family['values']]
                if any(len(found) != 1 for found in rows):
                    raise Failure(f'{name}: no one row of each of {family["values"]} by variant')
                values[variant] = [number(found[0][i].lstrip('+'), f'{name} variant {variant}') for found in rows]
        elif lowered[:3] == ['variant', 'copies', 'sections']:
            for row in table[1:]:
                sections[row[0]] = (number(row[1], f'{name} variant {row[0]}'),
                                    [int(n) for n in re.findall(r'\d+(?![^(]*\))', row[2])])
    if not values or set(values) != set(sections):
        raise Failure(f'{name}: no values and sections of the same variants')
    out = []
    for section, address, _, room in copies:
        found = [variant for variant, (_, listed_sections) in sections.items() if section in listed_sections]
        if len(found) != 1:
            raise Failure(f'{name}: section {section} is in {len(found)} variants')
        out.append((section, address, values[found[0]], room))
    for variant, (count, listed_sections) in sections.items():
        held = sum(1 for c in out if c[0] in listed_sections)
        if held != count:
            raise Failure(f'{name}: variant {variant} counts {count} copies, its sections hold {held}')
    return out


def read_copies_cells(family, text):
    """Copies from the function's row of a table of functions with a cell of its copies
    ('| `PlaceNpc` | 248 bytes | 673 0x80240290; 666 0x802402B0; ... |')."""
    name = family.get('name', family['body'])
    for table in markdown_tables(text):
        lowered = [h.lower() for h in table[0]]
        if 'function' not in lowered or 'copies' not in lowered:
            continue
        rows = [row for row in table[1:] if row[lowered.index('function')].strip() == f'`{name}`']
        if len(rows) != 1:
            raise Failure(f"{family['body']}: {len(rows)} rows of `{name}` in its table of copies")
        cell = rows[0][lowered.index('copies')]
        copies = [(int(section), int(address, 16), [], '') for section, address in
                  re.findall(r'(?:^|; )(\d+) (' + HEX + r')\b', cell.strip())]
        if not copies or len(copies) != cell.count(';') + 1:
            raise Failure(f"{family['body']}: cannot read the copies \"{cell.strip()}\"")
        return copies
    raise Failure(f"{family['body']}: no table of functions with a column of copies")


def read_address_and_table(family, text):
    """Copies at the one address the family's 'at' pattern reads, one in each section of
    the table that gives the family's value by section ('| Section | `word` |')."""
    name = family['body']
    at = re.search(family['at'], text)
    if not at:
        raise Failure(f'{name}: no address of its copies')
    for table in markdown_tables(text):
        lowered = [h.lower() for h in table[0]]
        if lowered[0] == 'section' and lowered[1:] == [v.lower() for v in family['values']]:
            return [(number(row[0], name + ' section'), int(at[1], 16),
                     [number(cell, f'{name} value') for cell in row[1:]], '') for row in table[1:]]
    raise Failure(f"{name}: no table of sections and {family['values']}")


def read_line_pairs(family, text):
    """Copies from the function's item '- `Name`, N copies[ (...)]: S 0xADDR[ (...)]; ...'."""
    name = family['body']
    m = re.search(r'^- `' + re.escape(name) + r'`, \d+ copies[^:\n]*: (.*)$', text, re.MULTILINE)
    if not m:
        raise Failure(f'{name}: no item of its copies')
    copies = []
    for entry in m[1].rstrip('.').split('; '):
        pair = re.fullmatch(r'(\d+) (' + HEX + r')(?: \([^)]*\))?', entry.strip())
        if not pair:
            raise Failure(f'{name}: cannot read "{entry.strip()}"')
        copies.append((int(pair[1]), int(pair[2], 16), [], ''))
    return copies


def read_copy_list(family, text):
    """Copies from a list 'S 0xADDR (room); battle area S 0xADDR; ...' that the family's
    'line' pattern reads (its group 1), or, without one, from the rows of its 'value_table'
    ('| Section (room) | Guest address | n | Phase word |', a row's section the number its
    first cell starts with). Values: the columns 'values' of that table, a row per section
    (or per section and address where it has a guest-address column), read with the
    family's 'cells'; or, with 'value_row', the row of a table with a column per section
    ('| Function | Constant | mac_05 (312) |') whose first cell is the function."""
    name = family['body']
    cells = family.get('cells', {})

    def value(cell, what):
        return CELL_READERS[cells[what]](cell, f'{name} {what}') if what in cells else number(cell, f'{name} {what}')

    copies = []
    if 'line' in family:
        listed = re.search(family['line'], text)
        if not listed:
            raise Failure(f'{name}: no list of its copies')
        copies = [(int(s), int(a, 16), [], '') for s, a in
                  re.findall(r'(\d+) (' + HEX + r')', re.sub(r'\([^)]*\)', '', listed[1]))]
    if 'value_row' in family:
        for table in markdown_tables(text):
            columns = {i: int(m[1]) for i, h in enumerate(table[0]) if (m := re.search(r'\((\d+)\)$', h))}
            rows = [row for row in table[1:] if row[0].strip('` ') == family['value_row']]
            if columns and len(rows) == 1:
                by_section = {section: [value(rows[0][i], family['values'][0])] for i, section in columns.items()}
                if any(c[0] not in by_section for c in copies):
                    raise Failure(f'{name}: a section without its value')
                return [(s, a, by_section[s], room) for s, a, _, room in copies]
        raise Failure(f'{name}: no row of its values by section')
    if 'value_table' not in family:
        return copies
    for table in markdown_tables(text):
        header = table[0]
        if not header[0].lower().startswith('section') or not all(v in header for v in family['values']):
            continue
        lowered = [h.lower() for h in header]
        by_place = {}
        for row in table[1:]:
            section = re.match(r'\d+', row[0].strip())
            if not section:
                raise Failure(f'{name}: cannot read the section "{row[0]}"')
            address = number(row[lowered.index('guest address')], name) if 'guest address' in lowered else None
            by_place[(int(section[0]), address)] = [value(row[header.index(v)], v) for v in family['values']]
        if not copies:
            return [(s, a, v, '') for (s, a), v in by_place.items()]
        if any((s, None) not in by_place for s, _, _, _ in copies):
            raise Failure(f'{name}: a section without its values')
        return [(s, a, by_place[(s, None)], room) for s, a, _, room in copies]
    raise Failure(f"{name}: no table of sections with the columns {family['values']}")


def read_one_address_tables(family, text):
    """Copies from '`Name` (17 copies, all at guest address 0x802A1000):' and the table of
    sections right after it (its first column the section)."""
    name = family['body']
    m = re.search(r'`' + re.escape(name) + r'` \(\d+ copies, all at guest address (' + HEX + r')\):\n', text)
    if not m:
        raise Failure(f'{name}: no address that all its copies share')
    tables = markdown_tables(text[m.end():])
    if not tables or tables[0][0][0].lower() not in ('section', 'guest section'):
        raise Failure(f'{name}: no table of sections after its address')
    return [(number(row[0], name + ' section'), int(m[1], 16), [], '') for row in tables[0][1:]]


def read_section_tables(family, text):
    """Copies from a table of sections whose column of addresses is the function's own
    ('`Name` guest address (ROM offset)' or '`Name`') or, for a family marked
    'only_column', the only one ('Guest address (ROM offset) of each copy'), with one or
    more addresses a cell (ROM offsets in brackets left out)."""
    name = family['body']
    own = (f'`{name.lower()}` guest address (rom offset)', f'`{name.lower()}` guest address', f'`{name.lower()}`')
    for table in markdown_tables(text):
        lowered = [h.lower() for h in table[0]]
        if lowered[0] not in ('guest section', 'section'):
            continue
        column = next((i for i, h in enumerate(lowered) if h in own), None)
        if column is None and family.get('only_column') and lowered[1:] == ['guest address (rom offset) of each copy']:
            column = 1
        if column is None:
            continue
        values = [v.lower() for v in family['values']]
        if not all(v in lowered for v in values):
            raise Failure(f"{name}: no columns {family['values']} beside its addresses")
        copies = []
        for row in table[1:]:
            addresses = re.findall(HEX, re.sub(r'\([^)]*\)', '', row[column]))
            if not addresses:
                raise Failure(f'{name}: cannot read "{row[column]}"')
            # A row's values are those of each of its copies.
            row_values = [number(row[lowered.index(v)], f'{name} {v}') for v in values]
            copies += [(number(row[0], name + ' section'), int(a, 16), row_values, '') for a in addresses]
        return copies
    raise Failure(f'{name}: no table of its copies by section')


def read_function_address_tables(family, text):
    """Copies from a table of functions ('| Function | Guest address in each of sections
    293-304 | ... |'): the function's row gives the address its copies share in every
    section of the range the column names."""
    name = family['body']
    for table in markdown_tables(text):
        lowered = [h.lower() for h in table[0]]
        if lowered[0] != 'function':
            continue
        column = next((i for i, h in enumerate(lowered)
                       if re.fullmatch(r'guest address in each of sections \d+-\d+', h)), None)
        if column is None:
            continue
        first, last = (int(n) for n in re.findall(r'\d+', lowered[column]))
        rows = [row for row in table[1:] if row[0].strip('` ') == name]
        if len(rows) != 1:
            raise Failure(f'{name}: {len(rows)} rows in its table of functions')
        address = number(rows[0][column], name + ' address')
        return [(section, address, [], '') for section in range(first, last + 1)]
    raise Failure(f'{name}: no table of functions with the address in each section')


def read_function_section_columns(family, text):
    """Copies from a table of functions with a column per section ('| Function | Section
    181 | Section 209 |', '| Routine | section 308, mac_01 | section 514 |'): the rows of the function ('`Name`', or '`Name` (first entry)'
    for a function present twice). A value 'record word' is the section's cell of the row
    of a table of differences by sections ('| What differs | Section 181 | Sections 209,
    213, 216 |') that names the family's 'section_value_row'."""
    name = family['body']
    per_section = {}
    if family['values']:
        for table in markdown_tables(text):
            if table[0][0].lower() != 'what differs':
                continue
            rows = [row for row in table[1:] if family['section_value_row'] in row[0]]
            if len(rows) != 1:
                raise Failure(f"{name}: {len(rows)} rows of \"{family['section_value_row']}\" among the differences")
            for header, cell in zip(table[0][1:], rows[0][1:]):
                for section in re.findall(r'\d+', header):
                    per_section[int(section)] = [leading_offset(cell, f'{name} {header}')]
        if not per_section:
            raise Failure(f'{name}: no table of differences by section')
    for table in markdown_tables(text):
        header = table[0]
        if header[0].lower() not in ('function', 'routine'):
            continue
        # 'Section 181', or 'section 308, mac_01' with the room the section holds.
        columns = {i: int(m[1]) for i, h in enumerate(header)
                   if (m := re.fullmatch(r'section (\d+)(?:, \w+)?', h.lower()))}
        if not columns:
            continue
        rows = [row for row in table[1:] if re.fullmatch(r'`' + re.escape(name) + r'`(?: \([a-z ]+\))?', row[0])]
        if not rows:
            raise Failure(f'{name}: no row in its table of functions by section')
        copies = []
        for row in rows:
            for i, section in columns.items():
                if family['values'] and section not in per_section:
                    raise Failure(f'{name}: no value for section {section}')
                copies.append((section, number(row[i], f'{name} {section}'),
                               per_section.get(section, []) if family['values'] else [], ''))
        return copies
    raise Failure(f'{name}: no table of functions by section')


def read_copy_sentences(family, text):
    """Copies from the function's sentence of copies, 'Copies of `Name` (3; guest size 188
    bytes): section 238 at 0x802A1388 (ROM 0x71DAF8), section 253 at ...' or '`Name` (2
    copies, identical): section 269 at 0x802A120C (ROM offset 0x74D77C) and section 270 at
    ...', each copy's values after it as 'A = 10' in the order of the family's values."""
    name = family['body']
    m = re.search(r'`' + re.escape(name) + r'` \([^()\n]*\): (section [^\n]*?)\.(?:\s|$)', text)
    if not m:
        raise Failure(f'{name}: no sentence of its copies')
    copies = []
    for entry in re.split(r'; |, (?=section )| and (?=section )', m[1]):
        copy = re.fullmatch(r'section (\d+) at (' + HEX + r') \(ROM (?:offset )?' + HEX + r'\)((?:, \w+ = \d+)*)',
                            entry.strip())
        if not copy:
            raise Failure(f'{name}: cannot read "{entry.strip()}"')
        given = dict(re.findall(r', (\w+) = (\d+)', copy[3]))
        if sorted(given) != sorted(family['values']):
            raise Failure(f"{name}: section {copy[1]} gives the values {sorted(given)}, not {family['values']}")
        copies.append((int(copy[1]), int(copy[2], 16), [int(given[v]) for v in family['values']], ''))
    return copies


def read_section_items(family, text):
    """Copies from a list of the form '- section S at A (...);', one copy a line."""
    copies = [(int(m[1]), int(m[2], 16), [], '')
              for m in re.finditer(r'^- section (\d+) at (' + HEX + r')\b', text, re.MULTILINE)]
    if not copies:
        raise Failure(f"{family['body']}: no list of copies by section")
    return copies


def placements_in(cell, what):
    """(section, address, bracketed values) of a placement text: '556 at 0x80240910, 557 at
    0x80240770', '253 and 258 at 0x802A123C', '308 at 0x80245488 (0x80258404)', '422 at
    0x80241BEC (...) and at 0x80241CA0 (...)', '547 at 0x80240000 and 0x80240070' or '209 at
    0x80219DA8, 0x8021A0C8' (the last sections again), '230 (a move overlay) at 0x802A123C',
    '189 at 0x80218A98: 0x80224D80, at 0x80218B08: 0x80224D90' (a value after the colon)."""
    pairs = []
    pattern = (r'(?:(\d+(?:(?:, | and )\d+)*)(?: \([^()]*\))? at|(and(?: at)?|, at)|(,)) (' + HEX +
               r')(?: \((?:[a-z]+(?: at)? )?(' + HEX + r'(?:, ' + HEX + r')*)\)|: (' + HEX + r'))?')
    sections, end = [], None
    for m in re.finditer(pattern, cell):
        # A bare ', 0x...' adds an address only right after the placement before it.
        if m[3] and m.start() != end:
            continue
        end = m.end()
        if m[1]:
            sections = [int(section) for section in re.split(r', | and ', m[1])]
        values = [int(v, 16) for v in re.findall(HEX, m[5] or m[6] or '')]
        for section in sections:
            pairs.append((section, int(m[4], 16), values))
    if not pairs:
        raise Failure(f'{what}: cannot read the placements "{cell.strip()}"')
    return pairs


def section_columns(family, text, what):
    """Values from a table with one column per section ('| role | width | section 450 |
    section 449 |'): the rows whose first cell begins with each of the family's
    'section_rows', in that order."""
    for table in markdown_tables(text):
        columns = {i: int(m[1]) for i, h in enumerate(table[0]) if (m := re.fullmatch(r'section (\d+)', h.lower()))}
        if not columns:
            continue
        rows = []
        for role in family['section_rows']:
            found = [row for row in table[1:] if row[0].lower().startswith(role.lower())]
            if len(found) != 1:
                raise Failure(f'{what}: {len(found)} rows of "{role}" in its table of sections')
            rows.append(found[0])
        return {section: [number(row[i], f'{what} {section}') for row in rows] for i, section in columns.items()}
    raise Failure(f'{what}: no table with a column per section')


def read_placements(family, text):
    """Copies of one function from its row of a table with a placements column, or from
    the line that names it and says 'Placed in sections ...'. Values the block gives per
    section are read with the family's 'section_values' pattern (section, value)."""
    name = family.get('name', family['body'])
    what = family['body']
    pairs = None
    for table in markdown_tables(text):
        lowered = [h.lower() for h in table[0]]
        # A table of rooms, one column of the function's addresses ('`Name` at') and the
        # family's value columns: one copy a row.
        at_column = f'`{name}` at'.lower()
        section_column = next((i for i, h in enumerate(lowered) if h in ('room section', 'section')), None)
        if at_column in lowered and section_column is not None:
            columns = [c.lower() for c in family.get('columns', [])]
            if not all(c in lowered for c in columns):
                raise Failure(f"{what}: no columns {family['columns']} beside `{name}`")
            pairs = [(number(row[section_column], what + ' section'), number(row[lowered.index(at_column)], what),
                      [number(row[lowered.index(c)], f'{what} {c}') for c in columns]) for row in table[1:]]
            continue
        place_column = next((i for i, h in enumerate(lowered)
                             if h.startswith('placed in sections') or h.startswith('placement')), None)
        name_column = next((i for i, h in enumerate(lowered) if h in ('function', 'name', 'registering function')),
                           None)
        if place_column is None or name_column is None:
            continue
        # A function can have several rows of one table (its copies grouped by what they do).
        rows = [placements_in(row[place_column], what) for row in table[1:] if row[name_column].strip('` ') == name]
        if rows:
            pairs = [pair for placed in rows for pair in placed]
    if pairs is None:
        lines = text.splitlines()
        for i, line in enumerate(lines):
            # The line that names the function or a later one of its paragraphs ('1. `Name`
            # (...)' then '   Placed in sections ...'), before the next function's paragraph.
            if f'`{name}`' not in line:
                continue
            for j in range(i, len(lines)):
                candidate = lines[j]
                # A line that opens with a name not called at once ('`Name`:', '2. `Name` (') is
                # the next function's; a step that calls one ('4. `name`(...)', '5. `name` the
                # variable ...') is not.
                if j > i and (candidate.startswith('#') or
                              re.match(r'(?:\d+\. )?`\w+`(?!\()(?! [a-z])', candidate)):
                    break
                if 'Placed in section' in candidate:  # 'sections: ...' or 'section 631 at ...'
                    pairs = placements_in(candidate.split('Placed in section', 1)[1], what)
                    break
            if pairs is not None:
                break
    if pairs is None:
        # An item of a list of placements: '- `Name`: 540 at 0x80241168, 586 at 0x80242EF8.', or
        # with a remark on its values: '- `Name` (section at guest address: word): 437 at ...'.
        m = re.search(r'^- `' + re.escape(name) + r'`(?: \([^()]*\))?: (\d+ at ' + HEX + r'.*)$', text, re.MULTILINE)
        if m:
            pairs = placements_in(m[1], what)
    if pairs is None:
        raise Failure(f"{what}: no placements of `{name}`")
    values = {}
    if 'section_values' in family:
        for m in re.finditer(family['section_values'], text):
            # Most blocks name the section first; some give the value and then 'in section N'.
            groups = list(m.groups())
            if family.get('value_first'):
                groups = groups[-1:] + groups[:-1]
            for section in re.split(r', | and ', groups[0]):
                values[int(section)] = [int(v, 16) for v in groups[1:]]
    if 'section_rows' in family:
        values.update(section_columns(family, text, what))
    # Values the block gives per copy, where one section holds copies that differ: the
    # family's 'copy_values' pattern reads (section, address, value...).
    by_copy = {}
    for m in re.finditer(family.get('copy_values', r'(?!)'), text):
        by_copy[(int(m[1]), int(m[2], 16))] = [int(v, 16) for v in m.groups()[2:]]
    copies = []
    for section, address, bracketed in pairs:
        if 'copy_values' in family:
            if (section, address) not in by_copy:
                raise Failure(f"{what}: no value for the copy in section {section} at 0x{address:08X}")
            copies.append((section, address, by_copy[(section, address)], ''))
            continue
        if family.get('bracketed') or 'columns' in family:
            if len(bracketed) != len(family['values']):
                raise Failure(f"{what}: section {section} at 0x{address:08X} gives {len(bracketed)} values in "
                              f"brackets, not {len(family['values'])}")
            copies.append((section, address, bracketed, ''))
            continue
        if ('section_values' in family or 'section_rows' in family) and section not in values:
            raise Failure(f"{what}: no value for section {section}")
        copies.append((section, address, values.get(section, []), ''))
    return copies


def read_present_lists(family, text):
    """Copies and counts from the function's own line, '`Name`, present in 26 overlays: 656
    0x80240E84; 519 0x80240730; ...' (or 'in 51 copies', 'in 1 overlay'), and the count of
    its row in a table with a 'Copies' column ('| mirror hook | `Name` | mask 0xA0000 | 26 |')."""
    name = family['body']
    m = re.search(r'^`' + re.escape(name) + r'`, (present in (\d+) (overlays?|cop(?:ies|y)))[^:\n]*: (.*)$', text,
                  re.MULTILINE)
    if not m:
        raise Failure(f'{name}: no line of its copies')
    copies = [(int(section), int(address, 16), [], '')
              for section, address in re.findall(r'(?:^|; )(\d+) (' + HEX + r')\b', m[4])]
    if not copies:
        raise Failure(f'{name}: cannot read the copies "{m[4].strip()}"')
    kind = 'kSections' if m[3].startswith('overlay') else 'kCopies'
    counts = [((kind, 0, 0, int(m[2])), f'`{name}`, {m[1]}')]
    for table in markdown_tables(text):
        lowered = [h.lower() for h in table[0]]
        if 'copies' not in lowered or 'function' not in lowered:
            continue
        for row in table[1:]:
            if row[lowered.index('function')].strip('` ') == name:
                statement = '| ' + ' | '.join(row) + ' |'
                counts.append((('kCopies', 0, 0, number(row[lowered.index('copies')], name)), statement))
    return copies, counts


def read_root_columns(family, text, all_blocks, rooms, unresolved):
    """A handler's copies from the tables of the roots that call it ('roots': (heading,
    behaviour) pairs), its address in the column 'column' of each root's row, and its
    values from the family's own table by room and behaviour ('| Room | Behaviour | ... |').
    Every row of that table must be some root's room."""
    name = family['body']
    by_place = {}
    if family['values']:
        table = next((t for t in markdown_tables(text) if [h.lower() for h in t[0]][:2] == ['room', 'behaviour'] and
                      all(v in t[0] for v in family['values'])), None)
        if table is None:
            raise Failure(f"{name}: no table of {family['values']} by room and behaviour")
        for row in table[1:]:
            values = [number(row[table[0].index(v)], f'{name} {v}') for v in family['values']]
            by_place[(row[0].strip('` '), row[1].strip())] = values
    copies, used = [], set()
    for heading, behaviour in family['roots']:
        found = [t for h, t in all_blocks if title_of(h) == heading]
        if len(found) != 1:
            raise Failure(f'{name}: {len(found)} blocks headed "{heading}"')
        table = next((t for t in markdown_tables(found[0]) if family['column'] in t[0] and 'Room' in t[0]), None)
        if table is None:
            raise Failure(f"{name}: no column \"{family['column']}\" in the table of \"{heading}\"")
        for row in table[1:]:
            room = row[table[0].index('Room')].strip('` ')
            if room not in rooms:
                unresolved.append((name, room))
                continue
            values = []
            if family['values']:
                if (room, behaviour) not in by_place:
                    raise Failure(f'{name}: no values for room {room}, {behaviour}')
                values = by_place[(room, behaviour)]
                used.add((room, behaviour))
            copies.append((rooms[room], number(row[table[0].index(family['column'])], f'{name} address'), values,
                           room))
    unplaced = {room for body, room in unresolved if body == name}
    unused = sorted(place for place in set(by_place) - used if place[0] not in unplaced)
    if unused:
        raise Failure(f'{name}: values for room {unused[0][0]}, {unused[0][1]} but no copy there')
    return copies


def read_function_rows(family, text, rooms, unresolved, all_blocks=()):
    """Copies from a table with a row per function and a column per room ('| function |
    omo_01 | flo_08 |', a row's first cell starting with the function's name in
    backticks): the family's address in each room's column, its values the addresses of
    the functions 'values' names in the same column."""
    name = family.get('name', family['body'])
    for table in markdown_tables(text):
        if table[0][0].lower() != 'function':
            continue
        by_function = {}
        for row in table[1:]:
            m = re.match(r'`(\w+)`', row[0])
            if m:
                by_function[m[1]] = row
        if name not in by_function:
            continue
        copies = []
        for column, room in enumerate(table[0][1:], start=1):
            room = room.strip('` ')
            if room not in rooms:
                unresolved.append((name, room))
                continue
            values = []
            for value in family['values']:
                if value not in by_function:
                    raise Failure(f'{name}: no row of `{value}` in its table of functions')
                values.append(number(by_function[value][column], f'{name} {value} in {room}'))
            if 'named_values' in family:
                # Values from a table of named room constants ('| name | kpa_61 | kpa_102 | role |').
                named = next((t for t in markdown_tables(text) if t[0][0].lower() == 'name' and room in t[0]), None)
                if named is None:
                    raise Failure(f'{name}: no table of named values with a column of room {room}')
                rows_by_name = {row[0].strip('` '): row for row in named[1:]}
                for value in family['named_values']:
                    if value not in rows_by_name:
                        raise Failure(f'{name}: no row of {value} in its table of named values')
                    values.append(number(rows_by_name[value][named[0].index(room)], f'{name} {value} in {room}'))
            for heading, span in family.get('room_value_spans', []):
                # One value a room from a passage of the block ('`fn` kpa_61 0x8024..., kpa_102 0x8024...'),
                # the family's own or the one headed `heading`.
                where = text if heading is None else next((t for h, t in all_blocks if title_of(h) == heading), '')
                passage = re.search(span, where)
                pairs = dict(re.findall(r'(\w+) (' + HEX + r')', passage[1])) if passage else {}
                if room not in pairs:
                    raise Failure(f'{name}: no value for room {room} in "{span}"')
                values.append(int(pairs[room], 16))
            if 'room_values' in family:
                # Values the block gives by room in a sentence of its own ('kpa_03 D1 0x8024..., D2 0x8024...').
                found = [m for m in re.finditer(family['room_values'], text) if m[1] == room]
                if len(found) != 1:
                    raise Failure(f'{name}: {len(found)} values given for room {room}')
                values += [int(v, 16) for v in found[0].groups()[1:]]
            copies.append((rooms[room], number(by_function[name][column], f'{name} in {room}'), values, room))
        return copies
    raise Failure(f'{name}: no table of functions by room')


def read_room_line(family, text, rooms, unresolved, all_blocks=()):
    """Copies from one line naming each room and its copy's address ('Copies of the root
    (...): dgb_02 0x802410D4, dgb_03 0x80242480.'), the family's 'line' pattern reading the
    list; 'room_value_spans' adds one value a room from a passage of a block."""
    name = family['body']
    listed = re.search(family['line'], text)
    if not listed:
        raise Failure(f'{name}: no line of its copies by room')
    copies = []
    for room, address in re.findall(r'(\w+) (' + HEX + r')', listed[1]):
        if room not in rooms:
            unresolved.append((name, room))
            continue
        values = []
        for heading, span in family.get('room_value_spans', []):
            where = text if heading is None else next((t for h, t in all_blocks if title_of(h) == heading), '')
            passage = re.search(span, where)
            pairs = dict(re.findall(r'(\w+) (' + HEX + r')', passage[1])) if passage else {}
            if room not in pairs:
                raise Failure(f'{name}: no value for room {room} in "{span}"')
            values.append(int(pairs[room], 16))
        copies.append((rooms[room], int(address, 16), values, room))
    return copies


def read_shape_passages(family, text, rooms, unresolved):
    """Copies told shape by shape in one sentence (the 'line' pattern, where another
    block gives the function, perhaps under another name): each match of 'shapes'
    in it gives a shape's values (its groups but the last, in the order of 'values') and,
    in its last group, the passage that names that shape's copies by room and address
    ('kpa_61 0x802411C4 and kpa_102 0x80242410'). A room the passage names without an
    address is no copy of the block's."""
    name = family['body']
    line = re.search(family['line'], text, re.MULTILINE)
    if not line:
        raise Failure(f'{name}: no sentence that tells its shapes')
    copies = []
    for shape in re.finditer(family['shapes'], line[0]):
        if len(shape.groups()) - 1 != len(family['values']):
            raise Failure(f"{name}: a shape gives {len(shape.groups()) - 1} values, not {len(family['values'])}")
        values = [number(v, f'{name} {what}') for v, what in zip(shape.groups()[:-1], family['values'])]
        for room, address in re.findall(r'(\w+) (' + HEX + r')', shape.groups()[-1]):
            if room not in rooms:
                unresolved.append((name, room))
                continue
            copies.append((rooms[room], int(address, 16), values, room))
    if not copies:
        raise Failure(f'{name}: no copy in the sentence that tells its shapes')
    return copies


def read_service_callees(family, text, all_blocks, rooms, unresolved):
    """A function of one room told with its one copy ('a native script function at guest
    0x80241D70 in iwa_01's room overlay'), its values the addresses of the callees that the
    block headed 'services' gives one by one ('`name` (state 0, guest 0x802415E0)')."""
    name = family['body']
    at = re.search(family['at'], text)
    if not at:
        raise Failure(f'{name}: no address of its copy')
    address, room = int(at[1], 16), at[2]
    if room not in rooms:
        unresolved.append((name, room))
        return []
    services = next((t for h, t in all_blocks if title_of(h) == family['services']), None)
    if services is None:
        raise Failure(f"{name}: no block headed \"{family['services']}\"")
    values = []
    for callee in family['callees']:
        m = re.search(r'`' + re.escape(callee) + r'` \([^)]*guest (' + HEX + r')\)', services)
        if not m:
            raise Failure(f'{name}: no address of `{callee}`')
        values.append(int(m[1], 16))
    return [(rooms[room], address, values, room)]


def read_callee_columns(family, text, rooms, unresolved):
    """A root's copies from its table of members (as `read_table` reads them), each with the
    addresses of the callee copies of its own room after its values: the rows of the
    table with a column per room ('| state | handler | iwa_01 | iwa_02 |'), one row per
    callee ('handler' `name`), in the order the family names them."""
    copies = read_table(family, text, rooms, unresolved)
    handler = family.get('handler_column', 'handler')
    table = next((t for t in markdown_tables(text) if handler in [h.lower() for h in t[0]]), None)
    if table is None:
        raise Failure(f"{family['body']}: no table of the handlers it calls")
    handler_column = [h.lower() for h in table[0]].index(handler)
    called = {}
    for row in table[1:]:
        called.setdefault(row[handler_column].strip('` '), row)
    with_callees = []
    for section, address, values, room in copies:
        if room not in table[0]:
            raise Failure(f"{family['body']}: the table of handlers has no column of room {room or section}")
        column = table[0].index(room)
        callees = []
        for callee in family['callees']:
            if callee not in called:
                raise Failure(f"{family['body']}: no row of `{callee}` in the table of handlers")
            read = CELL_READERS[family['callee_cell']] if 'callee_cell' in family else number
            callees.append(read(called[callee][column], f"{family['body']} {callee} in {room}"))
        with_callees.append((section, address, values + callees, room))
    return with_callees


ROOM_COLUMN = r'(\w+) \(section (\d+)\)'


def plain(cell):
    """A cell without its backticks, in lower case."""
    return cell.replace('`', '').strip().lower()


def room_column_tables(text):
    """The tables of a block with a column per room ('end_00 (section 681)'): (table,
    {column: (room, section)})."""
    out = []
    for table in markdown_tables(text):
        columns = {i: (m[1], int(m[2])) for i, h in enumerate(table[0]) if (m := re.fullmatch(ROOM_COLUMN, h))}
        if columns:
            out.append((table, columns))
    return out


def room_column_cell(tables, label, room, exact, what):
    """The cell in the room's column of the one row that names `label` (a cell equal to
    it, or for a value beginning with it), or None when no table has such a row."""
    found = []
    for table, columns in tables:
        column = next((i for i, (r, _) in columns.items() if r == room), None)
        for row in table[1:]:
            named = [plain(c) for i, c in enumerate(row) if i not in columns]
            if any(c == plain(label) or (not exact and c.startswith(plain(label))) for c in named):
                if column is None:
                    raise Failure(f'{what}: the row of "{label}" has no column of room {room}')
                found.append(row[column])
    if len(found) > 1:
        raise Failure(f'{what}: {len(found)} rows of "{label}"')
    return number(found[0], f'{what} {label}') if found else None


def read_room_columns(family, text, all_blocks, placed):
    """Copies of a routine from its row of a table with a column per room, or, for a family
    marked 'copy_table', from a table of copies whose first column names the room and its
    section ('end_00 (section 681)') beside a 'Guest address' column and the family's value
    columns. Values the family
    names as rows are the cells of those rows in the copy's room column (in its own block
    or in those of the blocks 'also' names); callees likewise, by their names, or
    for those in 'callees_by_section' the callee family's copy in the same section."""
    name = family['body']
    tables = room_column_tables(text)
    also = [body for heading, body in all_blocks if title_of(heading) in family.get('also', [])]
    if len(also) != len(family.get('also', [])):
        raise Failure(f"{name}: not every block of {family.get('also')} found")
    value_tables = tables + [t for body in also for t in room_column_tables(body)]
    copies = None
    for table, columns in tables:
        rows = [row for row in table[1:]
                if any(plain(c) == name.lower() for i, c in enumerate(row) if i not in columns)]
        if rows:
            if len(rows) > 1:
                raise Failure(f'{name}: {len(rows)} rows of it in one table')
            copies = [(section, number(rows[0][i], f'{name} address'), [], room)
                      for i, (room, section) in sorted(columns.items())]
            break
    column_values = {}
    if copies is None and family.get('copy_table'):
        for table in markdown_tables(text):
            lowered = [h.lower() for h in table[0]]
            if 'guest address' not in lowered:
                continue
            placed_rows = [(m, row) for row in table[1:] if (m := re.fullmatch(ROOM_COLUMN, row[0].strip()))]
            if not placed_rows:
                continue
            copies = []
            for m, row in placed_rows:
                copies.append((int(m[2]), number(row[lowered.index('guest address')], f'{name} address'), [], m[1]))
                column_values[m[1]] = {v: number(row[lowered.index(v.lower())], f'{name} {v}')
                                       for v in family['values'] if v.lower() in lowered}
            break
    if copies is None:
        raise Failure(f'{name}: no table of its copies by room')
    prose = {}
    for label, pattern in family.get('prose_values', {}).items():
        m = re.search(pattern, text)
        if not m:
            raise Failure(f'{name}: no sentence giving its {label}')
        prose[label] = dict(zip(CREDITS_ROOMS, (int(v, 16) for v in m.groups())))
    out = []
    for section, address, _, room in copies:
        values = []
        for label in family['values']:
            value = column_values.get(room, {}).get(label)
            if value is None and label in prose:
                value = prose[label].get(room)
            if value is None:
                value = room_column_cell(value_tables, label, room, False, name)
            if value is None:
                raise Failure(f'{name}: no {label} for room {room}')
            values.append(value)
        for callee in family.get('callees', []):
            if callee in family.get('callees_by_section', []):
                if callee not in placed:
                    raise Failure(f'{name}: its callee `{callee}` is not a family read before it')
                found = [c for c in placed[callee][0] if c[0] == section]
                if len(found) != 1:
                    raise Failure(f'{name}: {len(found)} copies of `{callee}` for section {section}')
                values.append(found[0][1])
                continue
            value = room_column_cell(value_tables, callee, room, True, name)
            if value is None:
                raise Failure(f'{name}: no row of its callee `{callee}`')
            values.append(value)
        out.append((section, address, values, room))
    return out


def callers_of(family, text):
    """(section, address) -> the callers a family's table of copies names in its 'called by'
    column, or its block names copy by copy, for the copies of a section that holds several."""
    callers = {}
    for table in markdown_tables(text):
        lowered = [h.lower() for h in table[0]]
        called_by = next((i for i, h in enumerate(lowered) if re.fullmatch(r'called (?:as state \d+ )?by', h)), None)
        if called_by is None or family.get('address', 'guest address') not in lowered:
            continue
        section_column = next((i for i, h in enumerate(lowered) if h in ('guest section', 'section')), None)
        if section_column is None:
            continue
        for row in table[1:]:
            place = (number(row[section_column], family['body'] + ' section'),
                     number(row[lowered.index(family.get('address', 'guest address'))], family['body'] + ' address'))
            callers.setdefault(place, set()).update(re.findall(r'`(\w+)`', row[called_by]))
    # Copies of one section told apart in prose: 'In section 308 the copy at 0x... serves
    # `A` and the one at 0x... serves `B`' (or of one copy alone), or a callers table's
    # '308 (both copies: 0x... for `A`, 0x... for `B`)'.
    for pattern in (r'In section (\d+) the copy at (' + HEX + r') serves `(\w+)`(?: and the one at (' + HEX +
                    r') serves `(\w+)`)?',
                    r'(\d+) \(both copies: (' + HEX + r') for `(\w+)`, (' + HEX + r') for `(\w+)`\)'):
        for m in re.finditer(pattern, text):
            for address, caller in ((m[2], m[3]), (m[4], m[5])):
                if address:
                    callers.setdefault((int(m[1]), int(address, 16)), set()).add(caller)
    return callers


def copy_names(family, text):
    """(section, address) -> the name a root's table gives each copy ('caller_column'), the
    name its callees' tables know it by."""
    names = {}
    for table in markdown_tables(text):
        lowered = [h.lower() for h in table[0]]
        if family['caller_column'] not in lowered or 'guest section' not in lowered:
            continue
        for row in table[1:]:
            place = (number(row[lowered.index('guest section')], family['body'] + ' section'),
                     number(row[lowered.index('guest address')], family['body'] + ' address'))
            names[place] = row[lowered.index(family['caller_column'])].strip('` ')
    return names


def attach_callees_by_section(family, copies, placed, names=None):
    """Each copy of a root with the addresses of its room's callee copies after its values: the
    callee family's one copy in the root's section, or, where the section holds several, the
    one whose callers include the root ('caller'). `placed` holds every family read so far:
    body -> (copies, callers)."""
    attached = []
    for section, address, values, room in copies:
        callees = []
        for callee in family['callees']:
            if callee not in placed:
                raise Failure(f"{family['body']}: its callee `{callee}` is not a family read before it")
            callee_copies, callers = placed[callee]
            found = [c for c in callee_copies if c[0] == section]
            caller = (names or {}).get((section, address), family['caller'])
            if len(found) > 1:
                found = [c for c in found if caller in callers.get((c[0], c[1]), set())]
            if len(found) != 1:
                raise Failure(f"{family['body']}: {len(found)} copies of `{callee}` for section {section} "
                              f"(called by {caller})")
            callees.append(found[0][1])
        attached.append((section, address, values + callees, room))
    return attached


def copies_word(n):
    return f'{n} copy' if n == 1 else f'{n} copies'


def sections_word(n):
    return 'no section' if n == 0 else f'{n} section' if n == 1 else f'{n} sections'


def count_statement(count):
    """What a count says of a family's copies, in the data file's own words (the build
    repeats them when the rows disagree): '32 copies', '16 sections hold a copy',
    'no section holds 2 or more copies', '2 copies at 0x80240100', '5 copies in
    sections 306 to 686', 'section 400 holds 2 copies'."""
    kind, first, last, n = count
    holds = 'holds' if n in (0, 1) else 'hold'
    if kind == 'kCopies':
        return copies_word(n)
    if kind == 'kSections':
        return f'{sections_word(n)} {holds} a copy'
    if kind == 'kSectionsHolding':
        return f'{sections_word(n)} {holds} {first} or more copies'
    if kind == 'kAtAddress':
        return f'{copies_word(n)} at 0x{first:08X}'
    if kind == 'kInSections':
        return f'{copies_word(n)} in sections {first} to {last}'
    if kind == 'kInSection':
        return f'section {first} holds {copies_word(n)}'
    raise Failure(f'unknown count kind {kind}')


def read_counts(text, ranges):
    counts = []
    for pattern, make in COUNT_READERS:
        for m in re.finditer(pattern, text):
            for count in make(m, ranges):
                statement = m[0]
                if (count, statement) not in counts:
                    counts.append((count, statement))
    return counts


def counted(copies, count):
    kind, first, last, _ = count
    if kind == 'kCopies':
        return len(copies)
    if kind == 'kSections':
        return len({c[0] for c in copies})
    if kind == 'kAtAddress':
        return sum(1 for c in copies if c[1] == first)
    if kind == 'kInSections':
        return sum(1 for c in copies if first <= c[0] <= last)
    if kind == 'kInSection':
        return sum(1 for c in copies if c[0] == first)
    if kind == 'kSectionsHolding':
        sections = [c[0] for c in copies]
        return len({s for s in sections if sections.count(s) >= first})
    raise Failure(f'unknown count kind {kind}')


def family_file(family, copies, counts, size, others):
    columns = ', '.join(['section', 'guest address'] + [v.lower() for v in family['values']] +
                        family.get('section_value_names', []) + family.get('value_names', []) +
                        [label for label, _ in family.get('shared_values', [])] +
                        family.get('callees', []) +
                        [f'{name} (at the copy {offset:+#x})' for name, offset in family.get('from_address', [])])
    lines = textwrap.wrap(f"The copies of {family['body']}, one row each: {columns}.", 84, initial_indent='// ',
                          subsequent_indent='// ') + [
        '// Written by tools/copy_tables/make_copy_tables.py from the address lists of the',
        "// game's code, then reviewed. COPY_COUNT rows are the counts of the game's copies",
        '// (kind, first, last, count, statement); the build holds the rows to each of them.',
    ]
    for statement, reason in others:
        lines += textwrap.wrap(f'Not checked: "{statement}": {reason}.', 84, initial_indent='// ',
                               subsequent_indent='// ')
    if 'stand_in' in family:
        lines += textwrap.wrap(f"Stand-ins: {family['stand_in']}.", 84, initial_indent='// ', subsequent_indent='// ')
    if 'uncounted' in family and not counts:
        lines += textwrap.wrap(f"No count: {family['uncounted']}.", 84, initial_indent='// ', subsequent_indent='// ')
    lines.append('// clang-format off')
    if size is not None:
        lines += ['#ifdef COPY_SIZE', f'COPY_SIZE({size})', '#endif']
    lines.append('#ifdef COPY_ROW')
    for section, address, values, room in copies:
        args = ', '.join([f'{section:3d}', f'0x{address:08X}'] +
                         [f'"{v}"' if isinstance(v, str) else f'{v!r}f' if isinstance(v, float) else f'0x{v:08X}'
                          for v in values])
        lines.append(f'COPY_ROW({args})' + (f'  // {room}' if room else ''))
    lines += ['#endif', '#ifdef COPY_COUNT']
    # Two sentences that state one count give it one row.
    for kind, first, last, count in dict.fromkeys(count for count, _ in counts):
        first_text = f'0x{first:08X}' if kind == 'kAtAddress' else str(first)
        lines.append(f'COPY_COUNT({kind}, {first_text}, {last}, {count}, '
                     f'"{count_statement((kind, first, last, count))}")')
    lines += ['#endif', '// clang-format on', '']
    return '\n'.join(lines)


# The subsystems whose blocks the review holds to the families: every function
# copy a block places (section and guest address) must be a row of some family,
# or registered as the unique code of another subsystem.
CHECKED_SUBSYSTEMS = range(40, 57)
# Checked blocks that give no copies of their own: the families that hold their
# functions' copies (read from another block's table; each must be a family of
# FAMILIES) and why. Reviewed like OTHER_COUNTS.
TOLD_ELSEWHERE = {
    'Room AI root frame': ((), 'the frame every behaviour root of its subsystem follows, no function of its own'),
    'Avoid-player flee planning': (('avoid_player_ai_flee_start',),
                                   "the handler's copies are read from the avoid-player behaviour's table"),
    'Intercept behaviour rest and watch states': (('intercept_ai_rest_step', 'intercept_ai_watch_step'),
                                                  "the handlers' copies are read from the intercept root's table"),
    'Intercept behaviour closing states': (('intercept_ai_hold_step', 'intercept_ai_act_step',
                                            'intercept_ai_settle_step', 'intercept_ai_recheck_step'),
                                           "the handlers' copies are read from the intercept root's table"),
    'NPC AI conventions': ((), 'the records, the territory view and the root pattern every room behaviour '
                               'follows, no function of its own'),
    'Swooper dive and swoop': (('SwooperAI_Main',), "states 10 to 13 of the swooper root's one routine, placed "
                                                     "with the root's copies"),
}
# Checked blocks of functions that no list places (no section and guest address of
# any copy, in the block or elsewhere): listed by the review with the reason, no gap
# while they place nothing. Reviewed like TOLD_ELSEWHERE.
PLACED_NOWHERE = {
    'Wandering melee behaviour': 'no address list gives the guest address of `WanderMeleeAI_Main` or '
                                 '`RaderAzuAI_Main` in any of the rooms that carry them',
    'Melee reach test': 'no address list gives the guest address of a copy of `melee_ai_player_in_reach`; the '
                        'guards of subsystem 45 run the same test as a call of their own',
    'Melee attack states': 'no address list gives the guest address of a copy of the melee states; the guards of '
                           'subsystem 45 run them as calls of their own',
    'Melee strike zone': 'no address list gives the guest address of `MeleeStrikeZoneAI_Main` in any of its 29 rooms',
    'Guard behaviour': 'no address list gives the guest address of `GuardAI_Main` in any room',
    'Guard watch and return steps': "no address list gives the guest address of a copy of the guard's watch and "
                                    "return steps",
    'Guard chase and return handlers': "no address list gives the guest address of a copy of the guard's handlers",
    'Spell projectile behaviour': 'no address list gives the guest address of `ZizozoradAI_SpellMain` in any room',
}
# Kinds of the build's symbol table (guest_symbols.tsv) that register a function.
SYMBOL_FUNCTION_KINDS = {'function', 'native', 'native_as', 'script_native'}


def numbered(heading):
    """(subsystem, number) of a heading 'Unit 50.105: ...', or None."""
    m = re.match(r'\S+ (\d+)\.(\d+):', heading)
    return (int(m[1]), int(m[2])) if m else None


def is_data_name(name, text):
    """Whether a backticked name of a block is data, not a function: it is told as a value
    (a line '`name`: ...' or a table row '| `name` | ...' that gives a width or a word, or
    a row of a table of statics), or named as a table or an id and never called."""
    if re.search(r'(?:_table|_id|Table)$', name) and f'`{name}`(' not in text:
        return True
    if re.search(r'`' + re.escape(name) + r'` (?:word|table|block)\b', text):
        return True
    # A row of a table of statics ('| static | type | ... |').
    for m in re.finditer(r'^\| statics? \|[^\n]*\n\|[-:| ]+\|\n((?:\|[^\n]*\n?)+)', text, re.MULTILINE):
        if re.search(r'^\| `' + re.escape(name) + r'`', m[1], re.MULTILINE):
            return True
    told = re.compile(r'^(?:\| |- )?`' + re.escape(name) + r'`(?: \([^)\n]*\))?(?::| \|)([^\n]*)', re.MULTILINE)
    kinds = r'\b(?:[suf](?:8|16|32|64)|\d+-bit|bytes of data|own data|headings)\b'
    # A function is told by what it does ('reads `PlayerStatsRecord` +0x12 (s8); ...').
    does = r'\s*(?:reads|writes|calls|returns|sets|clears|waits|takes|copies|stores|loads|spawns|starts|turns|' \
           r'tests|moves|\d+ \|)'
    return any(re.search(kinds, m[1][:60]) and not re.match(does, m[1]) for m in told.finditer(text))


def function_column(header, text):
    """The function a column of guest addresses holds: '`Name`', '`Name` at' or '`Name`
    guest address' (a function, not data), else None."""
    m = re.fullmatch(r'`(\w+)`(?: at| guest address)?', header.strip())
    if m and not is_data_name(m[1], text):
        return m[1]
    return None


def cell_address(cell):
    """The guest address a table cell starts with: '0x80240100', or the guest address of a
    'cartridge offset / guest address' cell ('0x879F94 / 0x802403B4'); None for another cell."""
    m = re.match(r'`?(' + HEX + r')(?:\s*/\s*(' + HEX + r'))?', cell.strip())
    return int(m[2] or m[1], 16) if m else None


def table_sections(cell, room, rooms):
    """The sections of a table row: its section cell ('307', '307, 308', '307 and 308'), or
    its room's section where the table has only rooms."""
    if cell is not None:
        cell = cell.strip('` ')
        if re.fullmatch(r'\d+(?:(?:, | and )\d+)*', cell):
            return [int(s) for s in re.split(r', | and ', cell)]
        # '521 (jan_00), the representative'
        m = re.match(r'(\d+)(?: \([^)]*\))?(?:,|$)', cell)
        return [int(m[1])] if m else []
    if room is not None and room.strip('` ') in rooms:
        return [rooms[room.strip('` ')]]
    return []


def text_placements(text, rooms):
    """Every (section, guest address) at which a block places a copy of one of its
    functions: its placement lists ('Placed in sections 307 at 0x80240020, ...' and
    placement cells), its tables with a section (or room) column and columns of function
    addresses (a base address column with a table of offsets from it gives base plus each
    function's offset), and its tables with a column per section ('end_00 (section 681)')
    and a row per function."""
    found = set()

    def add_placements(cell):
        try:
            found.update((section, address) for section, address, _ in placements_in(cell, 'placements'))
        except Failure:
            pass

    # Lists of pairs: '398 0x80240040 (the representative); 368 0x80240040', and, in a
    # sentence of copies, of rooms: 'Copies of the root: dgb_02 0x802410D4, dgb_03 0x80242480'.
    found.update((int(m[1]), int(m[2], 16)) for m in re.finditer(r'(?<![\w.+])(\d{3}) (' + HEX + r')\b', text))
    # 'Copies of `Name`: section 201 at 0x802180CC (ROM 0x584A0C), section 202 at ...'.
    for sentence in re.split(r'(?<=\.)\s|\n', text):
        # ... and 'The shared functions used by these rooms lie at: `name` kpa_61 0x80241AB4, ...'.
        if re.search(r'\bcop(?:y|ies)\b|\blie at\b', sentence, re.IGNORECASE):
            found.update((rooms[m[1]], int(m[2], 16))
                         for m in re.finditer(r'\b([a-z]{3}_\d{2,3}) (' + HEX + r')\b', sentence) if m[1] in rooms)
            for m in re.finditer(r'\bsection (\d+) at (' + HEX + r')((?: and (?:at )?' + HEX + r')*)', sentence):
                found.update((int(m[1]), int(address, 16)) for address in [m[2]] + re.findall(HEX, m[3]))
            # '... by section and guest address: section 180: 0x80218840, 0x80218910; ...' and
            # 'Copies by section index (guest addresses): 179: 0x80218B10; 347: ...'.
            for m in re.finditer(r'(?:\bsection |(?<![\w.+]))(\d{3}): (' + HEX + r'(?:, ' + HEX + r')*)', sentence):
                if not re.search(r'\bby section\b', sentence):
                    break
                found.update((int(m[1]), int(address, 16)) for address in re.findall(HEX, m[2]))
    # '- section 411 at 0x80242858 (jump table at ...);', one copy a line, and
    # '- `MovePlayerAlongSegment`: 540 at 0x80241168, 586 at 0x80242EF8.'
    for m in re.finditer(r'^- section (\d+) at (' + HEX + r')\b', text, re.MULTILINE):
        found.add((int(m[1]), int(m[2], 16)))
    for m in re.finditer(r'^- `\w+`[^:\n]*: (\d+ at ' + HEX + r'[^\n]*)', text, re.MULTILINE):
        add_placements(m[1])
    for m in re.finditer(r'[Pp]laced in (?:sections?:? )?([^\n|]*?)(?:\.(?=\s|$)|$)', text, re.MULTILINE):
        add_placements(m[1])
    tables = markdown_tables(text)
    offsets = []
    for table in tables:
        header = [h.lower() for h in table[0]]
        if any('offset from' in h for h in header) and len(table[0]) >= 2:
            column = next(i for i, h in enumerate(header) if 'offset from' in h)
            for row in table[1:]:
                if len(row) > column and re.fullmatch(r'`\w+`', row[0].strip()):
                    m = re.match(r'\+?(' + HEX + r')', row[column].strip('` '))
                    if m:
                        offsets.append(int(m[1], 16))
    for table in tables:
        header = [h.lower().strip() for h in table[0]]
        placement_columns = [i for i, h in enumerate(header) if h.startswith('placement') or h.startswith('placed in')]
        for row in table[1:]:
            for i in placement_columns:
                if i < len(row):
                    add_placements(row[i])
        section_column = next((i for i, h in enumerate(header)
                               if h in ('section', 'guest section', 'room section', 'section index', 'section (room)')),
                              None)
        room_column = header.index('room') if 'room' in header else None
        if section_column is not None or room_column is not None:
            address_columns = [i for i, h in enumerate(header)
                               if ('guest address' in h and 'instance base' not in h and
                                   # 'guest address of the jump table', 'step-9 table guest address',
                                   # 'guest address of the wall-test size factor': data, not code
                                   not re.search(r'\btable\b|\bfactor\b', h) and
                                   (h.startswith('cartridge offset /') or 'cartridge' not in h) and
                                   not h.startswith('placement')) or function_column(table[0][i], text) or
                               h in ('function', 'root', 'root at', 'root address') or
                               re.fullmatch(r'state \d+(?: at)?', h) or h.startswith('draw function') or
                               re.fullmatch(r'`\w+`, type \d+', h)]
            base_columns = [i for i, h in enumerate(header) if 'instance base' in h and 'guest address' in h]
            for row in table[1:]:
                if len(row) != len(header):
                    continue
                sections = table_sections(row[section_column] if section_column is not None else None,
                                          row[room_column] if room_column is not None else None, rooms)
                for section in sections:
                    for i in address_columns:
                        if cell_address(row[i]) is not None:
                            found.add((section, cell_address(row[i])))
                    for i in base_columns:
                        if cell_address(row[i]) is not None:
                            found.update((section, cell_address(row[i]) + offset) for offset in offsets)
        # 'end_00 (section 681)', 'section 308, mac_01'
        per_section = {i: int(m[1]) for i, h in enumerate(header)
                       if (m := re.search(r'\(section (\d+)\)', h) or re.match(r'section (\d+)\b', h))}
        # A column per room ('| function | omo_01 | flo_08 |'), its section from the rooms' tables.
        per_section.update({i: rooms[h] for i, h in enumerate(header) if i and h in rooms})
        named = next((i for i, h in enumerate(header) if h in ('routine', 'function', 'name', 'mover')), None)
        if per_section and named is not None:
            for row in table[1:]:
                name = re.fullmatch(r'`(\w+)`(?: \([^)]*\))?', row[named].strip()) if named < len(row) else None
                if not name or is_data_name(name[1], text):
                    continue
                for i, section in per_section.items():
                    if i < len(row) and cell_address(row[i]) is not None:
                        found.add((section, cell_address(row[i])))
        # '| Function | Guest address in each of sections 293-304 |'
        for i, h in enumerate(header):
            m = re.fullmatch(r'guest address in each of sections (\d+)-(\d+)', h)
            if m and named is not None:
                for row in table[1:]:
                    if re.fullmatch(r'`\w+`', row[named].strip()) and cell_address(row[i]) is not None:
                        found.update((section, cell_address(row[i])) for section in range(int(m[1]), int(m[2]) + 1))
    # 'In every one of the 31 item overlays `GiveItemRefund` is registered at guest
    # 0x802A1000 and `RemoveItemRefundHud` directly behind it at guest 0x802A11D4', the
    # overlays being the rows of the block's table of sections.
    for sentence in re.split(r'(?<=\.)\s|\n', text):
        if re.search(r'\bevery one of the\b.*\bregistered at guest\b', sentence):
            sections = set()
            for table in tables:
                header = [h.lower().strip() for h in table[0]]
                column = next((i for i, h in enumerate(header) if h in ('section', 'guest section')), None)
                if column is not None:
                    sections.update(s for row in table[1:] if len(row) > column
                                    for s in table_sections(row[column], None, rooms))
            found.update((section, int(address, 16)) for address in re.findall(r'at guest (' + HEX + r')', sentence)
                         for section in sections)
    return found


def read_registered(path):
    """The (section, guest address) pairs at which the build registers a function of its
    own (its guest symbol table, guest_symbols.tsv: section, address, name, kind, ...)."""
    registered = set()
    with open(path, encoding='utf-8') as f:
        for line in f.read().splitlines()[1:]:
            fields = line.split('\t')
            if len(fields) >= 4 and fields[0].isdigit() and fields[3] in SYMBOL_FUNCTION_KINDS:
                registered.add((int(fields[0]), int(fields[1], 16)))
    return registered


def family_gaps(all_blocks, held, told, rooms, registered, bodies=frozenset()):
    """Per checked block: (subsystem, number, title, has a family, its placements,
    the placements no family row holds and the build does not register), in order. Each
    placement is counted by its section and address, whatever the name of its function,
    so a function of one name told twice with two bodies is held only where a family's
    rows hold its own placements."""
    gaps = []
    for heading, text in all_blocks:
        number = numbered(heading)
        if not number or number[0] not in CHECKED_SUBSYSTEMS or re.search(r'^Subsystem: Neighbouring', text,
                                                                           re.MULTILINE):
            continue
        title = title_of(heading)
        has_family = ((title, f'{number[0]}.{number[1]}') in told or (title, None) in told or
                      (title in TOLD_ELSEWHERE and all(body in bodies for body in TOLD_ELSEWHERE[title][0])))
        placements = text_placements(text, rooms)
        missing = sorted(p for p in placements if p not in held and p not in registered)
        gaps.append((number[0], number[1], title, has_family, placements, missing))
    return gaps


def is_gap(gap):
    """A block with placements no family holds, or without a family and with no
    placement the review can read (one whose placements the families of other
    blocks hold, or the build registers as code of its own, is none, and so is one
    that PLACED_NOWHERE says no list places)."""
    _, _, title, has_family, placements, missing = gap
    return bool(missing) or (not has_family and not placements and title not in PLACED_NOWHERE)


def gap_review(gaps):
    """The review lines of the gaps: one per block without a family or with
    placements no family holds, then the totals per subsystem."""
    lines = []
    totals = {}
    for subsystem, number, title, has_family, placements, missing in gaps:
        total = totals.setdefault(subsystem, [0, 0, 0, 0])
        total[0] += 1
        total[2] += len(missing)
        if not has_family and not placements and title in PLACED_NOWHERE:
            total[3] += 1
            lines.append(f'unplaced: {subsystem}.{number} "{title}": {PLACED_NOWHERE[title]}')
            continue
        if not has_family:
            total[1] += 1
        if has_family and not missing:
            continue
        listed = ', '.join(f'{s} at 0x{a:08X}' for s, a in missing)
        lines.append(f'gap: {subsystem}.{number} "{title}": ' + ('no family; ' if not has_family else '') +
                     f'{len(missing)} of {len(placements)} placements in no family' +
                     (f': {listed}' if listed else '') +
                     ('' if is_gap((subsystem, number, title, has_family, placements, missing)) else
                      ' (each held by another family or registered as code of its own)'))
    for subsystem, (described, without, missing, unplaced) in sorted(totals.items()):
        lines.append(f'gaps of subsystem {subsystem}: {without} of {described} blocks without a family, '
                     + (f'{unplaced} placed by no list, ' if unplaced else '') + f'{missing} placements in no family')
    return lines


def generate(texts, registered=frozenset(), gaps=None):
    """{file name: text} and the review lines. The review ends with the gaps of the checked
    blocks (family_gaps; a placement in `registered` is the build's own code), which
    are also appended to `gaps` when given."""
    all_blocks = blocks(texts)
    whole = '\n'.join(texts)
    ranges = dict(DEFAULT_RANGES)
    for name, pattern in RANGE_READERS:
        m = re.search(pattern, whole)
        if m:
            ranges[name] = (int(m[1]), int(m[2]))
    rooms = room_sections(all_blocks)
    unresolved = []
    files, review = {}, []
    placed = {}
    held, told = set(), set()
    for family in FAMILIES:
        # Two blocks of one title are told apart by their number ('number').
        found = [text for heading, text in all_blocks if title_of(heading) == family['heading'] and
                 ('number' not in family or heading.split(':')[0].split()[-1] == family['number'])]
        if len(found) != 1:
            raise Failure(f"{family['body']}: {len(found)} blocks headed \"{family['heading']}\"")
        text = found[0]
        told.add((family['heading'], family.get('number')))
        # Blocks a family reads beside its own ('also', its roots' and its counts').
        told.update((heading, None) for heading in family.get('also', []) + family.get('counted_in', []) +
                    [root for root, _ in family.get('roots', [])])
        if family['reader'] == 'table':
            copies = read_table(family, text, rooms, unresolved)
        elif family['reader'] == 'section_lists':
            copies = read_section_lists(family, text)
        elif family['reader'] == 'address_and_table':
            copies = read_address_and_table(family, text)
        elif family['reader'] == 'line_pairs':
            copies = read_line_pairs(family, text)
        elif family['reader'] == 'copy_list':
            copies = read_copy_list(family, text)
        elif family['reader'] == 'one_address_table':
            copies = read_one_address_tables(family, text)
        elif family['reader'] == 'section_tables':
            copies = read_section_tables(family, text)
        elif family['reader'] == 'pair_lists':
            copies = read_pair_lists(family, text)
        elif family['reader'] == 'copies_cells':
            copies = read_copies_cells(family, text)
        elif family['reader'] == 'section_address_lists':
            copies = read_section_address_lists(family, text)
        elif family['reader'] == 'function_address_table':
            copies = read_function_address_tables(family, text)
        elif family['reader'] == 'function_section_columns':
            copies = read_function_section_columns(family, text)
        elif family['reader'] == 'section_items':
            copies = read_section_items(family, text)
        elif family['reader'] == 'copy_sentences':
            copies = read_copy_sentences(family, text)
        elif family['reader'] == 'placements':
            copies = read_placements(family, text)
        elif family['reader'] == 'present_lists':
            copies, own_counts = read_present_lists(family, text)
        elif family['reader'] == 'callee_columns':
            copies = read_callee_columns(family, text, rooms, unresolved)
        elif family['reader'] == 'room_columns':
            copies = read_room_columns(family, text, all_blocks, placed)
        elif family['reader'] == 'service_callees':
            copies = read_service_callees(family, text, all_blocks, rooms, unresolved)
        elif family['reader'] == 'room_line':
            copies = read_room_line(family, text, rooms, unresolved, all_blocks)
        elif family['reader'] == 'function_rows':
            copies = read_function_rows(family, text, rooms, unresolved, all_blocks)
        elif family['reader'] == 'root_columns':
            copies = read_root_columns(family, text, all_blocks, rooms, unresolved)
        elif family['reader'] == 'shape_passages':
            copies = read_shape_passages(family, text, rooms, unresolved)
        else:
            copies = read_address_lists(family, text)
        copies = [(section, address, values + [address + offset for _, offset in family.get('from_address', [])],
                   room) for section, address, values, room in copies]
        if 'caller' in family:
            copies = attach_callees_by_section(family, copies, placed,
                                               copy_names(family, text) if 'caller_column' in family else None)
        placed[family['body']] = (copies, callers_of(family, text))
        copies.sort(key=lambda c: (c[0], c[1]))
        places = [(c[0], c[1]) for c in copies]
        held.update(places)
        if len(set(places)) != len(places):
            raise Failure(f"{family['body']}: a copy is listed twice")
        # A block of placements gives several functions: its count sentences are read only
        # for the family that says they are its own.
        if family['reader'] == 'present_lists':
            counts = own_counts
        elif 'own_counts' in family:
            # A handler told beside its roots is counted in their blocks too.
            counted_text = '\n'.join([text] + [t for heading, _ in family.get('roots', []) for h, t in all_blocks
                                                if title_of(h) == heading] +
                                      [t for heading in family.get('counted_in', []) for h, t in all_blocks
                                       if title_of(h) == heading])
            counts = [(count, m[0]) for pattern, make in family['own_counts']
                      for m in re.finditer(pattern, counted_text) for count in make(m)]
        elif family['reader'] != 'placements' or family.get('counted'):
            counts = read_counts(text, ranges)
        else:
            counts = []
        if not counts and family['reader'] != 'placements' and 'uncounted' not in family:
            raise Failure(f"{family['body']}: no count of its copies")
        missing = [room for body, room in unresolved if body == family['body']]
        others = []
        # A count of copies or rooms that the rows meet once the copies of the rooms the
        # family names as having no known section are added is listed, not checked. A room
        # named so that a table places is a stale name.
        without_section = family.get('rooms_without_section', [])
        placed_rooms = [room for room in without_section if room in rooms]
        if placed_rooms:
            raise Failure(f"{family['body']}: room {placed_rooms[0]} is named as without a section, but a table gives "
                          f"it section {rooms[placed_rooms[0]]}")
        known_missing = [room for room in missing if room in without_section]
        for count, statement in counts[:]:
            if (known_missing and len(known_missing) == len(missing) and count[0] in ('kCopies', 'kSections') and
                    counted(copies, count) + len(missing) == count[3]):
                counts.remove((count, statement))
                note = (count_statement(count), f"it counts the copies of {', '.join(missing)} too, whose section is "
                                                "not known")
                if note not in others:
                    others.append(note)
        for count, statement in counts:
            if counted(copies, count) != count[3]:
                raise Failure(f"{family['body']}: \"{statement}\" counts {count[3]}, the copies give "
                              f"{counted(copies, count)}"
                              + (f" (no section for room {', '.join(missing)})" if missing else ''))
        size_match = (re.search(r'(?:is|the same|each) ([\d,]+) bytes(?: \(0x[0-9A-Fa-f]+\))? of guest code', text) or
                      re.search(r'the same (\d+)-byte guest routine', text) or
                      re.search(r'Guest code size (\d+) bytes', text))
        if 'size_pattern' in family:
            size_match = re.search(family['size_pattern'], text)
            if not size_match:
                raise Failure(f"{family['body']}: no size of its code")
        size = int(size_match[1].replace(',', '')) if size_match else None
        others += [(m[0], reason) for pattern, bodies, reason in OTHER_COUNTS if family['body'] in bodies
                   for m in re.finditer(pattern, whole)]
        files[family['body'] + '.inc'] = family_file(family, copies, counts, size, others)
        review.append(f"{family['body']}: {len(copies)} copies in {len(set(p[0] for p in places))} sections, " +
                      (f"{len(counts)} counts, each met" if counts else "placed as listed, no count stated") +
                      (f" ({family['uncounted']})" if 'uncounted' in family and not counts else ''))
        for statement, reason in others:
            review.append(f'{family["body"]}: not checked: "{statement}": {reason}')
    for body, room in unresolved:
        review.append(f'{body}: no section for room {room}')
    if unresolved:
        review.append('rooms without a section: ' + ', '.join(sorted({room for _, room in unresolved})))
    else:
        review.append('every room resolved to its section')
    found_gaps = family_gaps(all_blocks, held, told, rooms, registered, set(placed))
    review += gap_review(found_gaps)
    if gaps is not None:
        gaps += found_gaps
    return files, review


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--out', required=True, help='the folder of the data files')
    parser.add_argument('--check', action='store_true', help='compare with the kept files instead of writing')
    parser.add_argument('--symbols', help="the build's guest symbol table (guest_symbols.tsv): placements it "
                        'registers as code of its own are no gaps')
    parser.add_argument('--complete', action='store_true',
                        help='fail on a gap: a checked block without a family, or a placement no family holds')
    parser.add_argument('texts', nargs='+')
    args = parser.parse_args(argv)
    texts = []
    for path in args.texts:
        with open(path, encoding='utf-8') as f:
            texts.append(f.read())
    gaps = []
    try:
        files, review = generate(texts, read_registered(args.symbols) if args.symbols else frozenset(), gaps)
    except Failure as failure:
        print(f'copy tables: {failure}', file=sys.stderr)
        return 1
    for line in review:
        print(f'copy tables: {line}')
    differing = []
    for name, text in sorted(files.items()):
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, encoding='utf-8') as f:
                    kept = f.read()
            except OSError:
                kept = None
            if kept != text:
                differing.append(name)
            continue
        os.makedirs(args.out, exist_ok=True)
        temporary = path + '.tmp'
        with open(temporary, 'w', encoding='utf-8') as f:
            f.write(text)
        os.replace(temporary, path)
    if differing:
        print('copy tables: differ from the address lists: ' + ', '.join(differing), file=sys.stderr)
        return 1
    if args.complete and any(is_gap(gap) for gap in gaps):
        print('copy tables: gaps remain (see the review\'s "gap:" lines)', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
