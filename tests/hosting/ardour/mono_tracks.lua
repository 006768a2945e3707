-- Makes an Ardour session with two mono tracks, strict I/O on (as Ardour's
-- GUI makes new tracks), a plug-in as the first insert of each, the first
-- track panned hard left and the second hard right. Both record one take at
-- once from the dummy backend's silent input; the caller replaces the takes'
-- files with the signal to play, so an export holds one track on each side.
--
-- ardour7-lua mono_tracks.lua SESSION_DIR NAME LEFT_FORMAT LEFT_ID RIGHT_FORMAT RIGHT_ID
-- (a format is VST3 or LV2)
local dir, name = arg[1], arg[2]
local plugins = { { format = arg[3], id = arg[4] }, { format = arg[5], id = arg[6] } }

assert (create_session (dir, name, 48000), "cannot create the session")
local tracks = {}
for side, plugin in ipairs (plugins) do
    local track = Session:new_audio_track (1, 2, nil, 1, plugin.format, -1, ARDOUR.TrackMode.Normal, true):front ()
    assert (track:set_strict_io (true), "cannot set strict I/O")
    local insert = ARDOUR.LuaAPI.new_plugin (Session, plugin.id, ARDOUR.PluginType[plugin.format], "")
    assert (not insert:isnil (), "Ardour does not know the plug-in " .. plugin.id)
    assert (track:add_processor_by_index (insert, 0, nil, true) == 0, "cannot insert the plug-in")
    print (string.format ("%s pins: %d in, %d out", plugin.format,
        insert:input_streams ():n_audio (), insert:output_streams ():n_audio ()))
    track:pan_azimuth_control ():set_value (side - 1, PBD.GroupControlDisposition.NoGroup)
    track:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
    tracks[side] = track
end

Session:maybe_enable_record (false)
Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep (1500000)
Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep (500000)
for _, track in ipairs (tracks) do
    track:rec_enable_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)
    assert (track:playlist ():region_list ():size () == 1, "the recording made no region")
end

Session:save_state ("", false, false, false, false, false)
print ("session saved")
