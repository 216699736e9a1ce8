/* The fast 68000 core defines the counter that the toln folder build of the
 * table-driven core counts in; until it exists, its tests link this one. */
int io_cycle_counter;
