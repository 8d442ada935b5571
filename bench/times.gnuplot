# The bench's plot: median time to show each document, per program (gnuplot -e "datafile=...;
# outfile=..." times.gnuplot).
set terminal pngcairo size 1100,520 font "sans,10"
set output outfile
set title "Time from process start until the window shows the whole document (median)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set logscale y
set yrange [0.05:*]
set ylabel "seconds (log scale)"
set grid ytics
set xtics rotate by -25 scale 0
set key top left
plot datafile using 3:xtic(2) title "RtfView", '' using 4 title "floor", '' using 5 title "peer"
