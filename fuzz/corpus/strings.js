'it\'s' "q\"" 'line\
continued' 'open
