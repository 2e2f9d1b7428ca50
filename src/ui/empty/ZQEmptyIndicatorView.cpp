/*
 * Constructs the default empty view as a plain image view with no setup of its own.
 */
#include "ui/empty/ZQEmptyIndicatorView.h"

ZQEmptyIndicatorView::ZQEmptyIndicatorView(QWidget *parent) : kit::ImageView(parent) {}
