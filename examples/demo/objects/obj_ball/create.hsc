// Each ball remembers when it was made.
born = date_current_time();
