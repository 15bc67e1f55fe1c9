#!/bin/sh
# Makes the game's short sound effects with sox (apt-get install sox).
# Run from this folder: sh make_sounds.sh
set -e
R="-r 22050 -c 1 -b 16"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
norm() { sox "$T/mix.wav" "$1" gain -n "$2"; }

# click: a short soft tick
sox -n $R "$T/mix.wav" synth 0.04 sine 1400 fade t 0 0.04 0.035
norm click.wav -8
# jewel crash: a bright two-note chime with a sparkle
sox -n $R "$T/a.wav" synth 0.22 sine 1318.5 fade q 0.005 0.22 0.2
sox -n $R "$T/b.wav" synth 0.22 sine 1975.5 fade q 0.005 0.22 0.2 vol 0.6 pad 0.04
sox -n $R "$T/c.wav" synth 0.06 whitenoise vol 0.3 highpass 3000 fade q 0 0.06 0.05
sox -m "$T/a.wav" "$T/b.wav" "$T/c.wav" "$T/mix.wav" trim 0 0.26
norm jewel_crash.wav -5
# lock crash: a metallic clank
sox -n $R "$T/a.wav" synth 0.3 square 196 vol 0.5 lowpass 1800 fade q 0.002 0.3 0.28
sox -n $R "$T/b.wav" synth 0.3 sine 523 fade q 0.002 0.3 0.28
sox -n $R "$T/c.wav" synth 0.08 whitenoise vol 0.4 bandpass 2500 800 fade q 0 0.08 0.07
sox -m "$T/a.wav" "$T/b.wav" "$T/c.wav" "$T/mix.wav"
norm lock_crash.wav -4
# ice crash: crackling hiss with two high tinkles
sox -n $R "$T/a.wav" synth 0.35 whitenoise vol 0.4 highpass 4000 fade q 0 0.35 0.33
sox -n $R "$T/b.wav" synth 0.12 sine 2637 fade q 0.002 0.12 0.1 pad 0.03
sox -n $R "$T/c.wav" synth 0.12 sine 3136 fade q 0.002 0.12 0.1 vol 0.8 pad 0.12
sox -m "$T/a.wav" "$T/b.wav" "$T/c.wav" "$T/mix.wav"
norm ice_crash.wav -5
# win: a rising major arpeggio
for n in 523.25 659.25 783.99 1046.5; do
  sox -n $R "$T/w_$n.wav" synth 0.16 triangle $n fade q 0.005 0.16 0.1
done
sox -n $R "$T/w_end.wav" synth 0.5 triangle 1046.5 fade q 0.005 0.5 0.45
sox "$T/w_523.25.wav" "$T/w_659.25.wav" "$T/w_783.99.wav" "$T/w_1046.5.wav" "$T/w_end.wav" "$T/mix.wav"
norm win.wav -4
# lose: a falling line
for n in 392 329.63 261.63; do
  sox -n $R "$T/l_$n.wav" synth 0.26 triangle $n fade q 0.01 0.26 0.12
done
sox -n $R "$T/l_end.wav" synth 0.5 triangle 196 fade q 0.01 0.5 0.45
sox "$T/l_392.wav" "$T/l_329.63.wav" "$T/l_261.63.wav" "$T/l_end.wav" "$T/mix.wav"
norm lose.wav -4
# star in: an upward sweep
sox -n $R "$T/mix.wav" synth 0.45 sine 600:1800 fade q 0.01 0.45 0.25
norm star_in.wav -5
# fire: a zap with a whoosh
sox -n $R "$T/a.wav" synth 0.35 sine 2200:300 fade q 0.003 0.35 0.2
sox -n $R "$T/b.wav" synth 0.35 pinknoise vol 0.5 bandpass 1500 1500 fade q 0.02 0.35 0.25
sox -m "$T/a.wav" "$T/b.wav" "$T/mix.wav"
norm fire.wav -5
# gun: a short laser chirp
sox -n $R "$T/mix.wav" synth 0.16 square 1600:250 vol 0.5 lowpass 4000 fade q 0.002 0.16 0.1
norm gun.wav -9
# boom: a deep thud
sox -n $R "$T/a.wav" synth 0.7 brownnoise vol 0.5 lowpass 300 fade q 0.003 0.7 0.6
sox -n $R "$T/b.wav" synth 0.4 sine 90:40 fade q 0.003 0.4 0.35
sox -m "$T/a.wav" "$T/b.wav" "$T/mix.wav"
norm boom.wav -2
# glass break: a hiss with scattered high pings
sox -n $R "$T/a.wav" synth 0.6 whitenoise vol 0.4 highpass 2500 fade q 0 0.6 0.55
sox -n $R "$T/b.wav" synth 0.3 sine 3520 fade q 0.001 0.3 0.28 pad 0.05
sox -n $R "$T/c.wav" synth 0.3 sine 4186 fade q 0.001 0.3 0.28 pad 0.15
sox -n $R "$T/d.wav" synth 0.2 sine 2793 fade q 0.001 0.2 0.18 pad 0.25
sox -m "$T/a.wav" "$T/b.wav" "$T/c.wav" "$T/d.wav" "$T/mix.wav"
norm glass_break.wav -5

# Music loops: a melody over a soft pad, a few bars each, seamless.
# tune NAME WAVE BEAT PADNOTES "NOTE NOTE ..."  (notes in Hz, 0 for a rest)
tune() {
  name=$1; wave=$2; beat=$3; pad=$4; notes=$5
  i=0; files=""
  for n in $notes; do
    if [ "$n" = 0 ]; then
      sox -n $R "$T/n$i.wav" trim 0 $beat
    else
      sox -n $R "$T/n$i.wav" synth $beat $wave $n fade q 0.01 $beat 0.12 vol 0.5
    fi
    files="$files $T/n$i.wav"; i=$((i + 1))
  done
  sox $files "$T/melody.wav" lowpass 2500
  len=$(soxi -D "$T/melody.wav")
  set -- $pad
  sox -n $R "$T/p1.wav" synth $len sine $1 tremolo 0.25 40 vol 0.18
  sox -n $R "$T/p2.wav" synth $len sine $2 tremolo 0.2 40 vol 0.14
  sox -n $R "$T/p3.wav" synth $len sine $3 tremolo 0.3 40 vol 0.12
  sox -m "$T/melody.wav" "$T/p1.wav" "$T/p2.wav" "$T/p3.wav" "$T/mix.wav"
  sox "$T/mix.wav" -C 2 "$name" gain -n -8
}
# menu: calm C major pentatonic
tune music_menu.ogg triangle 0.3 "130.81 196 329.63" \
  "523.25 659.25 783.99 659.25 880 783.99 659.25 587.33 523.25 587.33 659.25 783.99 659.25 587.33 523.25 0 \
   440 523.25 659.25 523.25 587.33 659.25 587.33 523.25 440 392 440 523.25 587.33 523.25 440 0"
# level: brighter and quicker, G major
tune music_level.ogg triangle 0.2 "98 146.83 246.94" \
  "783.99 987.77 1174.66 987.77 783.99 880 987.77 880 739.99 880 1046.5 880 739.99 783.99 880 0 \
   659.25 783.99 987.77 783.99 659.25 739.99 783.99 739.99 587.33 739.99 880 739.99 587.33 659.25 739.99 0 \
   783.99 987.77 1174.66 1318.51 1174.66 987.77 880 783.99 739.99 880 1046.5 987.77 880 783.99 739.99 783.99"
# boss: A minor, driving
tune music_boss.ogg square 0.18 "110 164.81 261.63" \
  "440 0 440 523.25 493.88 440 415.3 440 329.63 0 329.63 392 349.23 329.63 311.13 329.63 \
   440 0 440 523.25 587.33 523.25 493.88 523.25 659.25 587.33 523.25 493.88 440 415.3 440 0"
