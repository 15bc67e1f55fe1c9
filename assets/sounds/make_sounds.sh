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

# The music tracks are made by tools/music/compose.py.
