# Turns the IBGE table of municipalities (tab-separated: state code, state
# name, municipality code within the state, name; a municipality may repeat,
# once per region it belongs to) into the schema script that gives a database
# the cities it lacks.
#   cmake -DSOURCE=dadosOriginais.txt -DTARGET=120_municipalities.sql -P municipalities.cmake

set(states 11 RO 12 AC 13 AM 14 RR 15 PA 16 AP 17 TO 21 MA 22 PI 23 CE 24 RN 25 PB 26 PE 27 AL 28 SE 29 BA
           31 MG 32 ES 33 RJ 35 SP 41 PR 42 SC 43 RS 50 MS 51 MT 52 GO 53 DF)

file(STRINGS "${SOURCE}" lines ENCODING UTF-8)
set(entries "")
foreach(line IN LISTS lines)
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 4)
    continue()
  endif()
  list(GET fields 0 state)
  list(GET fields 2 local)
  list(GET fields 3 name)
  list(FIND states "${state}" at)
  if(at LESS 0)
    message(FATAL_ERROR "Unknown state code ${state} in ${SOURCE}")
  endif()
  math(EXPR at "${at} + 1")
  list(GET states ${at} uf)
  string(REPLACE "'" "''" name "${name}")
  list(APPEND entries "${state}${local}|${uf}|${name}")
endforeach()
list(REMOVE_DUPLICATES entries)
list(SORT entries)
list(LENGTH entries total)
if(total LESS 5000)
  message(FATAL_ERROR "Only ${total} municipalities read from ${SOURCE}")
endif()

set(head "-- The official municipalities of the IBGE (code, name, state), generated
-- at build time. A city the database has already, by IBGE code or by name
-- and state, is left as it is; the others are added after its highest code.
")
set(insert "insert into CIDADE (CID_CODIGO, CID_NOME, CID_ESTADO, CID_IBGE)
select b.last + row_number() over (order by m.c), trim(upper(m.n)), m.u, m.c
from (select coalesce(max(CID_CODIGO), 0) as last from CIDADE) b cross join (")
set(tail ") m
where not exists (select 1 from CIDADE x where x.CID_IBGE = m.c or (x.CID_NOME = trim(upper(m.n)) and x.CID_ESTADO = m.u));
")
# A statement holds 120 rows: the database takes at most 256 tables in one query.
set(script "${head}")
set(rows "")
set(in_statement 0)
foreach(entry IN LISTS entries)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 code)
  list(GET parts 1 uf)
  list(GET parts 2 name)
  if(in_statement EQUAL 0)
    set(rows "select '${code}' c, '${uf}' u, '${name}' n from rdb$database")
  else()
    string(APPEND rows "\nunion all select '${code}', '${uf}', '${name}' from rdb$database")
  endif()
  math(EXPR in_statement "${in_statement} + 1")
  if(in_statement EQUAL 120)
    string(APPEND script "${insert}${rows}${tail}")
    set(in_statement 0)
  endif()
endforeach()
if(in_statement GREATER 0)
  string(APPEND script "${insert}${rows}${tail}")
endif()
file(WRITE "${TARGET}" "${script}")
