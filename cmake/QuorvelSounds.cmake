# The table's short game sounds: nightfall, vote, sheriff election, game end and one per seat
# number, made as brief tones next to the program (the room screen names them relative to the
# program's folder). ffmpeg makes them when it is installed; without it the client plays nothing.
function(quorvel_sounds target)
  find_program(QUORVEL_FFMPEG ffmpeg)
  if(NOT QUORVEL_FFMPEG)
    message(STATUS "ffmpeg not found: the game sounds are not made")
    return()
  endif()
  set(sounds_dir $<TARGET_FILE_DIR:${target}>/sounds)
  set(outputs)
  set(names tianhei:220 toupiao:440 jingzhang:523 end:330)
  foreach(seat RANGE 1 18)
    math(EXPR pitch "400 + ${seat} * 20")
    list(APPEND names ${seat}:${pitch})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/sounds.stamp)
  set(commands)
  foreach(entry ${names})
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 name)
    list(GET parts 1 pitch)
    list(APPEND commands COMMAND ${QUORVEL_FFMPEG} -loglevel error -y -f lavfi
         -i "sine=frequency=${pitch}:duration=0.4" -af "afade=t=out:st=0.25:d=0.15" -ac 1 -ar 22050
         -codec:a libmp3lame -b:a 48k ${sounds_dir}/${name}.mp3)
  endforeach()
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sounds_dir}
    ${commands}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    COMMENT "Making the game sounds")
  add_custom_target(${target}_sounds DEPENDS ${stamp})
  add_dependencies(${target} ${target}_sounds)
endfunction()
