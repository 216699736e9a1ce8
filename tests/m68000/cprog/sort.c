/* Sorting: quicksort of longs (recursive), insertion sort of signed words,
 * and a merge sort of records, which copies structures around. */
#include "rt.h"

/* Only key takes part in the ordering; tag keeps the starting index, so ties can be checked after
   sorting. */
struct record {
	uint16_t key;
	uint8_t tag;
	uint8_t pad;
	uint32_t payload;
};

/* Sorts a[lo..hi], both ends included; an empty or one-element range returns at once. */
static void quicksort(int32_t *a, int lo, int hi)
{
	while (lo < hi) {
		/* The pivot is copied because the swaps below may move its element. The scans stop on
		   values equal to it, which keeps i and j inside the range. */
		int32_t pivot = a[(lo + hi) / 2];
		int i = lo, j = hi;
		while (i <= j) {
			while (a[i] < pivot)
				i++;
			while (a[j] > pivot)
				j--;
			if (i <= j) {
				int32_t t = a[i];
				a[i] = a[j];
				a[j] = t;
				i++;
				j--;
			}
		}
		/* Recurse into the smaller half to bound the depth. */
		if (j - lo < hi - i) {
			/* Here j < i: a[lo..j] holds values up to the pivot, a[i..hi] values from it upwards,
			   and anything between equals it. The loop goes on with the larger part. */
			quicksort(a, lo, j);
			lo = i;
		} else {
			quicksort(a, i, hi);
			hi = j;
		}
	}
}

static void insertion_sort(int16_t *a, int n)
{
	int i, j;
	for (i = 1; i < n; i++) {
		int16_t v = a[i];
		/* Testing j > 0 first avoids reading a[-1]. */
		for (j = i; j > 0 && a[j - 1] > v; j--)
			a[j] = a[j - 1];
		a[j] = v;
	}
}

static struct record scratch[96];

/* All levels share scratch, which works because both recursive calls finish before the merge fills
   it; n must not exceed 96. */
static void merge_sort(struct record *r, int n)
{
	int mid = n / 2, i = 0, j, k = 0;
	if (n < 2)
		return;
	merge_sort(r, mid);
	merge_sort(r + mid, n - mid);
	j = mid;
	/* On equal keys the left record goes first, which makes the sort stable. */
	while (i < mid && j < n)
		scratch[k++] = r[j].key < r[i].key ? r[j++] : r[i++];
	while (i < mid)
		scratch[k++] = r[i++];
	while (j < n)
		scratch[k++] = r[j++];
	for (i = 0; i < n; i++)
		r[i] = scratch[i];
}

static int32_t longs[300];
static int16_t words[120];
static struct record records[96];

int32_t prog_main(void)
{
	uint32_t seed = 12345, sum = 0;
	int i, bad = 0;

	for (i = 0; i < 300; i++)
		longs[i] = (int32_t)(next_random(&seed) * 2654435761u);
	quicksort(longs, 0, 299);
	for (i = 1; i < 300; i++)
		if (longs[i - 1] > longs[i])
			bad++;
	for (i = 0; i < 300; i++)
		sum = (sum << 3 | sum >> 29) ^ (uint32_t)longs[i];
	out_line("quicksort", sum);
	out_line("first", (uint32_t)longs[0]);
	out_line("last", (uint32_t)longs[299]);

	for (i = 0; i < 120; i++)
		words[i] = (int16_t)(next_random(&seed) & 0xFFFF);
	insertion_sort(words, 120);
	for (i = 1; i < 120; i++)
		if (words[i - 1] > words[i])
			bad++;
	sum = 0;
	for (i = 0; i < 120; i++)
		sum = sum * 31u + (uint16_t)words[i];
	out_line("insertion", sum);
	out_str("median ");
	out_dec(words[60]);
	out_char('\n');

	for (i = 0; i < 96; i++) {
		/* With 96 records and only 50 possible keys, duplicates are certain, so the tie check
		   below has work to do. */
		records[i].key = (uint16_t)(next_random(&seed) % 50u);
		records[i].tag = (uint8_t)i;
		records[i].pad = 0;
		records[i].payload = next_random(&seed);
	}
	merge_sort(records, 96);
	sum = 0;
	for (i = 0; i < 96; i++) {
		if (i && (records[i - 1].key > records[i].key ||
			  (records[i - 1].key == records[i].key && records[i - 1].tag > records[i].tag)))
			bad++; /* merge sort is stable */
		sum = sum * 33u + records[i].tag + records[i].payload;
	}
	out_line("merge", sum);
	out_line("unsorted", (uint32_t)bad);
	return bad;
}
