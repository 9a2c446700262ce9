// The order of the show: which picture of the list comes next.
#pragma once

// Fills order[0..count) with a random permutation of 0..count-1 from rand(); nothing for count 0.
void FillShowOrder(int* order, int count);

// The list position of the picture to show at step cursor of a list of count pictures: the step
// itself, or order[step] for the random order (dispTurn DISP_TURN_RANDOM with an order). Advances
// cursor, wrapping after the last picture. Call only with pictures.
int TakeNextPosition(int& cursor, int count, int dispTurn, const int* order);
