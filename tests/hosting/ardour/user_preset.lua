-- Saves a VST3 user preset of the plug-in through Ardour, writes other
-- settings into the preset file, loads it as Ardour's preset menu does and
-- saves the session, whose chunk then holds what the plug-in took.
--
-- ardour7-lua user_preset.lua SESSION_DIR NAME PLUGIN_ID OLD_TEXT NEW_TEXT
local dir, name, id, old_text, new_text = arg[1], arg[2], arg[3], arg[4], arg[5]

assert (create_session (dir, name, 48000), "cannot create the session")
local track = Session:new_audio_track (1, 2, nil, 1, "Voice", -1, ARDOUR.TrackMode.Normal, true):front ()
local insert = ARDOUR.LuaAPI.new_plugin (Session, id, ARDOUR.PluginType.VST3, "")
assert (not insert:isnil (), "Ardour does not know the plug-in " .. id)
assert (track:add_processor_by_index (insert, 0, nil, true) == 0, "cannot insert the plug-in")
local plugin = insert:to_insert ():plugin (0)

plugin:save_preset ("Thirds")
local path = os.getenv ("HOME") .. "/.vst3/presets/Marrow Sound/Quintaloom/Thirds.vstpreset"
local file = assert (io.open (path, "rb"), "Ardour saved no preset file at " .. path)
local bytes = file:read ("a")
file:close ()
local start = assert (bytes:find (old_text, 1, true), "the preset does not hold the plug-in's text")
file = assert (io.open (path, "wb"))
file:write (bytes:sub (1, start - 1) .. new_text .. bytes:sub (start + #old_text))
file:close ()

print ("loading the preset")
io.stdout:flush ()
assert (plugin:load_preset (plugin:preset_by_label ("Thirds")), "Ardour could not load the preset")
print ("preset loaded")

Session:save_state ("", false, false, false, false, false)
print ("session saved")
