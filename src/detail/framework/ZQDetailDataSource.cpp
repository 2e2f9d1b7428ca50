/*
 * Each page load sends one request to the subclass's loadRequestURL(), with no paging.
 */
#include "detail/framework/ZQDetailDataSource.h"

void ZQDetailDataSource::getPageWithNumber(qint64 number)
{
    Q_UNUSED(number);
    startRequest();
}

void ZQDetailDataSource::startRequest()
{
    request()->setRequestURL(loadRequestURL());
    start();
}
